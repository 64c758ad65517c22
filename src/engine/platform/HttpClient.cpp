/*
 * Takes GET requests, checks the scheme of their URL and answers through the request's callback on
 * the director's scheduler. A request that send accepts is pushed to the queue, whose handler runs
 * perform and hands the result to complete; perform reads file URLs from disk and leaves the
 * others to performHttpTransfer. Refusals, results and cancellations all meet in complete, so
 * callbacks take a single route. At shutdown stopping_ has to be set before the queue is stopped,
 * because running transfers watch that flag.
 */
#include "engine/platform/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/InstanceSlot.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

InstanceSlot<HttpClient>& instanceSlot() {
    static InstanceSlot<HttpClient> slot;
    return slot;
}

/// The scheme of a URL, lower-cased ("" when the URL does not start with one followed by "//").
std::string schemeOf(const std::string& url) {
    const size_t colon = url.find(':');
    // A colon at position 0 is rejected here, which also keeps scheme.front() below from being
    // called on an empty string.
    if (colon == std::string::npos || colon == 0 || url.compare(colon + 1, 2, "//") != 0) {
        return {};
    }
    std::string scheme = url.substr(0, colon);
    const bool valid = std::isalpha(static_cast<unsigned char>(scheme.front())) &&
                       std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) {
                           return std::isalnum(c) || c == '+' || c == '-' || c == '.';
                       });
    if (!valid) {
        return {};
    }
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

HttpResponse failure(std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    return response;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

// The path a file:// address names: on this machine (no host, or "localhost"), up to any query
// or fragment, with %XX escapes decoded. Nothing for an address elsewhere, an escape that is
// not one, or one that makes a zero byte.
std::optional<std::string> localPathOf(const std::string& url) {
    const size_t hostAt = url.find("//") + 2;
    const size_t pathAt = url.find('/', hostAt);
    if (pathAt == std::string::npos) return std::nullopt;
    std::string host = url.substr(hostAt, pathAt - hostAt);
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!host.empty() && host != "localhost") return std::nullopt;
    // Without a query or fragment the search gives npos; the count is then still huge, and substr
    // clamps it to the end of the URL.
    const std::string_view escaped = std::string_view(url).substr(pathAt, url.find_first_of("?#", pathAt) - pathAt);
    std::string path;
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '%') {
            path.push_back(escaped[i]);
            continue;
        }
        // Both digits must lie inside the path: a trailing "%4" leaves them at -1 and the whole
        // address is refused.
        const int high = i + 2 < escaped.size() ? hexDigit(escaped[i + 1]) : -1;
        const int low = i + 2 < escaped.size() ? hexDigit(escaped[i + 2]) : -1;
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
        path.push_back(static_cast<char>(high * 16 + low));
        // Skips the two digits, so decoded text is not decoded again: "%2541" becomes "%41", not
        // "A".
        i += 2;
    }
    return path;
}

HttpResponse fileFailure(const std::string& url, std::string error) {
    log("HttpClient: {} failed: {}", escapedForLog(url), escapedForLog(error));
    return failure(std::move(error));
}

// A file:// address is read from the disk here: the bundled demo's document needs no network
// library, which is a good part of a start to load.
HttpResponse readFileUrl(const HttpRequest& request) {
    const std::optional<std::string> path = localPathOf(request.url);
    if (!path) return fileFailure(request.url, "not a file on this machine");
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(*path, error);
    // The error of file_size is tested first, since the size means nothing when it is set; the
    // second call then reuses the same variable.
    if (error || !std::filesystem::is_regular_file(*path, error)) {
        return fileFailure(request.url, "cannot read " + *path);
    }
    // Checked before the body is resized, so an oversized file costs no allocation.
    if (size > request.maxBodyBytes) {
        return fileFailure(request.url, "body larger than " + std::to_string(request.maxBodyBytes) + " bytes");
    }
    HttpResponse response;
    response.body.resize(static_cast<size_t>(size));
    std::ifstream in(*path, std::ios::binary);
    // An empty file passes, as reading zero bytes succeeds. A file that shrank after its size was
    // taken fails, and the partly filled body is dropped with this response.
    if (!in.read(response.body.data(), static_cast<std::streamsize>(size))) {
        return fileFailure(request.url, "cannot read " + *path);
    }
    response.statusCode = 200;
    response.succeeded = true;
    return response;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    // Completions go through the director's queue; creating it here, on the game's thread,
    // means the worker only ever looks it up.
    Director::getInstance();
    // The constructor is private, so std::make_unique could not reach it; the lambda, written
    // inside a member, can.
    return instanceSlot().get([] { return std::unique_ptr<HttpClient>(new HttpClient()); });
}

void HttpClient::destroyInstance() { instanceSlot().destroy(); }

HttpClient::HttpClient()
    : queue_([this](HttpRequest& request) { complete(request, perform(request)); },
             [](HttpRequest& request) { complete(request, failure(kHttpTransferCancelled)); }, kWorkers) {}

HttpClient::~HttpClient() {
    // Must come before stop(): the transfers hold a reference to this flag and end early once they
    // see it, instead of running to their own time limits.
    stopping_ = true;
    queue_.stop();
}

bool HttpClient::isAllowedUrl(const std::string& url, bool allowFileScheme) {
    const std::string scheme = schemeOf(url);
    return scheme == "http" || scheme == "https" || (allowFileScheme && scheme == "file");
}

void HttpClient::send(HttpRequest request) {
    if (!isAllowedUrl(request.url, request.allowFileScheme)) {
        log("HttpClient: refused {}", escapedForLog(request.url));
        // Goes through complete like a finished transfer, so the caller handles a refusal in the
        // same callback as other failures.
        complete(request, failure("URL scheme not allowed"));
        return;
    }
    queue_.push(std::move(request));
}

size_t HttpClient::pendingRequests() const { return queue_.pending(); }

void HttpClient::complete(HttpRequest& request, HttpResponse response) {
    Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [callback = std::move(request.callback), response = std::move(response)]() mutable {
            if (callback) {
                callback(response);
            }
        });
}

HttpResponse HttpClient::perform(const HttpRequest& request) {
    if (schemeOf(request.url) == "file") return readFileUrl(request);
    HttpResponse response = performHttpTransfer(request, stopping_);
    // A 304 answer has succeeded false yet is a valid outcome, so it is not logged as a failure.
    // File reads returned earlier and log their own errors.
    if (!response.succeeded && !response.notModified) {
        log("HttpClient: {} failed: {}", escapedForLog(request.url), escapedForLog(response.error));
    }
    return response;
}

}  // namespace engine
