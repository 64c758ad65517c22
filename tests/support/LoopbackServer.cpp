#include "support/LoopbackServer.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace vornik::test {

namespace {

std::string lowerCase(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
    // The pattern matches any path, so requests for unknown ones also reach handle(), where they
    // are counted and answered with 404.
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    });
    // One request per connection: a kept-alive client connection would hold stop() back.
    server_->set_keep_alive_max_count(1);
    // Binding happens before the thread starts, so the port is known when the constructor returns.
    // If it fails, port_ is not positive and the wait below is skipped instead of looping forever.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The socket already accepts connections; waiting for the accept loop makes stop() effective.
    while (port_ > 0 && !server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackServer::~LoopbackServer() {
    {
        // The flag changes under the mutex so that a handler between testing it and falling asleep
        // cannot miss the notification. Waking the handlers comes before stop() and join(), which
        // would otherwise last as long as the longest delay.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    server_->stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

std::string LoopbackServer::baseUrl() const {
    // There is no trailing slash: request paths, and so the route keys, begin with one.
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackServer::setRoute(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    // Replaces an earlier route for the path. A request already being answered keeps its own copy,
    // and the counters are not reset.
    routes_[path] = std::move(route);
}

void LoopbackServer::serve(const std::string& path, std::string body, int status, std::string contentType) {
    setRoute(path, Route{.status = status, .body = std::move(body), .contentType = std::move(contentType)});
}

void LoopbackServer::serveSlow(const std::string& path, std::chrono::milliseconds delay, std::string body) {
    setRoute(path, Route{.body = std::move(body), .contentType = "text/plain", .delay = delay});
}

void LoopbackServer::serveLarge(const std::string& path, size_t bytes, bool chunked) {
    setRoute(path, Route{.body = std::string(bytes, 'x'), .contentType = "application/octet-stream", .chunked = chunked});
}

void LoopbackServer::serveRedirect(const std::string& path, std::string location) {
    setRoute(path, Route{.status = 302, .contentType = "text/plain", .location = std::move(location)});
}

void LoopbackServer::serveDrip(const std::string& path, size_t chunkBytes, std::chrono::milliseconds interval,
                               size_t totalBytes) {
    // With 10 bytes in chunks of 4, the client gets 4, 4 and 2 bytes. The interval passes before
    // each chunk and once more before the end is signalled, so 100 ms makes about 400 ms in all.
    setRoute(path, Route{.body = std::string(totalBytes, 'x'),
                         .contentType = "application/octet-stream",
                         .chunked = true,
                         .chunkBytes = chunkBytes,
                         .chunkInterval = interval});
}

void LoopbackServer::serveEndless(const std::string& path) {
    // The end of the body is never signalled, so a client has to break off by itself.
    setRoute(path, Route{.contentType = "application/octet-stream", .chunked = true, .endless = true});
}

void LoopbackServer::serveEncoded(const std::string& path, std::string encodedBody, std::string encoding) {
    // Not a compressible type, so the server sends the bytes as they are.
    setRoute(path, Route{.body = std::move(encodedBody),
                         .contentType = "application/octet-stream",
                         .encoding = std::move(encoding)});
}

void LoopbackServer::serveVersioned(const std::string& path, std::string body, std::string etag,
                                    std::string lastModified, int conditionalRefusal) {
    // An empty etag or lastModified is neither sent nor matched. A conditionalRefusal other than 0
    // is the status given to any conditional request for this path.
    setRoute(path, Route{.body = std::move(body),
                         .contentType = "application/json",
                         .etag = std::move(etag),
                         .lastModified = std::move(lastModified),
                         .conditionalRefusal = conditionalRefusal});
}

int LoopbackServer::requestCount() const {
    // Requests are counted on arrival, before their delay, so a slow one is visible here while it
    // is still waiting.
    std::lock_guard lock(mutex_);
    return total_;
}

int LoopbackServer::requestCount(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

std::string LoopbackServer::lastUserAgent() const {
    std::lock_guard lock(mutex_);
    return lastUserAgent_;
}

std::string LoopbackServer::lastRequestHeader(const std::string& name) const {
    std::lock_guard lock(mutex_);
    // Names are stored and looked up in lower case, since HTTP header names ignore case. An absent
    // header and an empty one both give "".
    auto it = lastHeaders_.find(lowerCase(name));
    return it == lastHeaders_.end() ? std::string() : it->second;
}

int LoopbackServer::lastStatus() const {
    std::lock_guard lock(mutex_);
    return lastStatus_;
}

bool LoopbackServer::isCurrent(const Route& route, const httplib::Request& request) {
    // As HTTP requires, If-None-Match decides alone when present, and the date is then ignored
    // even if the tag differs. Both values are compared as plain text: an earlier or later date
    // does not match.
    if (request.has_header("If-None-Match")) {
        return !route.etag.empty() && request.get_header_value("If-None-Match") == route.etag;
    }
    return !route.lastModified.empty() && request.get_header_value("If-Modified-Since") == route.lastModified;
}

void LoopbackServer::handle(const httplib::Request& request, httplib::Response& response) {
    Route route;
    bool found = false;
    {
        // A unique_lock is needed because the wait below releases the mutex, letting other
        // requests and route changes proceed during the delay.
        std::unique_lock lock(mutex_);
        ++total_;
        ++counts_[request.path];
        lastUserAgent_ = request.get_header_value("User-Agent");
        lastHeaders_.clear();
        for (const auto& [name, value] : request.headers) {
            lastHeaders_[lowerCase(name)] = value;
        }
        auto it = routes_.find(request.path);
        found = it != routes_.end();
        if (found) {
            route = it->second;
        }
        if (found && route.delay.count() > 0) {
            stopped_.wait_for(lock, route.delay, [this] { return stopping_; });
        }
    }
    const bool conditional = request.has_header("If-None-Match") || request.has_header("If-Modified-Since");
    // The order matters. For a route with etag "a" and refusal 412, a request with If-None-Match
    // "a" gets 412; with refusal 0 it gets 304, and with tag "b" the route's own status.
    const int status = !found                                        ? 404
                       : conditional && route.conditionalRefusal != 0 ? route.conditionalRefusal
                       : isCurrent(route, request)                    ? 304
                                                                      : route.status;
    {
        // Recorded before the response leaves, so a client that has its answer can already read
        // the status here.
        std::lock_guard lock(mutex_);
        lastStatus_ = status;
    }
    response.status = status;
    if (!found) {
        response.set_content("not found", "text/plain");
        return;
    }
    if (!route.location.empty()) {
        response.set_header("Location", route.location);
    }
    if (!route.etag.empty()) {
        response.set_header("ETag", route.etag);
    }
    if (!route.lastModified.empty()) {
        response.set_header("Last-Modified", route.lastModified);
    }
    // A 304 carries the validators set above but no body.
    if (status == 304) {
        return;
    }
    if (!route.encoding.empty()) {
        response.set_header("Content-Encoding", route.encoding);
    }
    if (route.chunked) {
        sendChunked(std::move(route), response);
        return;
    }
    response.set_content(route.body, route.contentType);
}

void LoopbackServer::sendChunked(Route route, httplib::Response& response) {
    // httplib calls the provider after handle() has returned, so the lambda must keep the route
    // alive; sharing it also avoids copying the body along with the lambda.
    auto shared = std::make_shared<Route>(std::move(route));
    response.set_chunked_content_provider(shared->contentType, [this, shared](size_t offset, httplib::DataSink& sink) {
        if (shared->chunkInterval.count() > 0) {
            std::unique_lock lock(mutex_);
            if (stopped_.wait_for(lock, shared->chunkInterval, [this] { return stopping_; })) {
                // Returning false aborts the transfer, so a dripping response does not hold up the
                // destructor.
                return false;
            }
        }
        if (shared->endless) {
            const std::string chunk(shared->chunkBytes, 'x');
            return sink.write(chunk.data(), chunk.size());
        }
        const std::string& body = shared->body;
        if (offset < body.size()) {
            // The offset is the number of body bytes already sent; the last chunk is cut to what
            // remains.
            return sink.write(body.data() + offset, std::min(shared->chunkBytes, body.size() - offset));
        }
        // Reached when the offset equals the body size, which for an empty body is the first call.
        sink.done();
        return true;
    });
}

}  // namespace vornik::test
