#include "support/LoopbackServer.h"

#include <httplib.h>

namespace vornik::test {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
    server_->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        handle(request, response);
    });
    // One request per connection: a kept-alive client connection would hold stop() back.
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // The socket already accepts connections; waiting for the accept loop makes stop() effective.
    while (port_ > 0 && !server_->is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackServer::~LoopbackServer() {
    {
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
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackServer::setRoute(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
}

void LoopbackServer::serve(const std::string& path, std::string body, int status, std::string contentType) {
    setRoute(path, Route{status, std::move(body), std::move(contentType), {}, {}});
}

void LoopbackServer::serveSlow(const std::string& path, std::chrono::milliseconds delay, std::string body) {
    setRoute(path, Route{200, std::move(body), "text/plain", delay, {}});
}

void LoopbackServer::serveLarge(const std::string& path, size_t bytes, bool chunked) {
    setRoute(path, Route{200, std::string(bytes, 'x'), "application/octet-stream", {}, {}, chunked});
}

void LoopbackServer::serveRedirect(const std::string& path, std::string location) {
    setRoute(path, Route{302, {}, "text/plain", {}, std::move(location)});
}

int LoopbackServer::requestCount() const {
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

void LoopbackServer::handle(const httplib::Request& request, httplib::Response& response) {
    Route route;
    bool found = false;
    {
        std::unique_lock lock(mutex_);
        ++total_;
        ++counts_[request.path];
        lastUserAgent_ = request.get_header_value("User-Agent");
        auto it = routes_.find(request.path);
        found = it != routes_.end();
        if (found) {
            route = it->second;
        }
        if (found && route.delay.count() > 0) {
            stopped_.wait_for(lock, route.delay, [this] { return stopping_; });
        }
    }
    if (!found) {
        response.status = 404;
        response.set_content("not found", "text/plain");
        return;
    }
    response.status = route.status;
    if (!route.location.empty()) {
        response.set_header("Location", route.location);
    }
    if (!route.chunked) {
        response.set_content(route.body, route.contentType);
        return;
    }
    auto body = std::make_shared<std::string>(std::move(route.body));
    response.set_chunked_content_provider(route.contentType, [body](size_t offset, httplib::DataSink& sink) {
        constexpr size_t kChunk = 4096;
        if (offset < body->size()) {
            sink.write(body->data() + offset, std::min(kChunk, body->size() - offset));
        } else {
            sink.done();
        }
        return true;
    });
}

}  // namespace vornik::test
