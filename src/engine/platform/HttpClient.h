#pragma once
// GET requests on a worker thread; completions always on the main thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

struct HttpResponse {
    /// True for a completed transfer with a 2xx status.
    bool succeeded = false;
    /// HTTP status (0 when no response arrived; 200 for a file:// read).
    long statusCode = 0;
    std::vector<char> body;
    /// Why it failed, for the log.
    std::string error;
};

struct HttpRequest {
    std::string url;
    std::function<void(const HttpResponse&)> callback;
    /// Only the configured address of the remote document may be a file:// URL; every other
    /// request accepts http and https only.
    bool allowFileScheme = false;
    long connectTimeoutSeconds = 10;
    long totalTimeoutSeconds = 30;
    /// Bodies larger than this fail the request.
    size_t maxBodyBytes = 64u * 1024u * 1024u;
};

/// A process-wide client with one worker thread. The callback runs through the director's
/// run-on-main-thread queue, once per request, whatever the outcome.
class HttpClient {
public:
    static HttpClient* getInstance();
    /// Stops the worker after the current request (pending requests are dropped).
    static void destroyInstance();

    void send(HttpRequest request);
    /// True when the URL is one that this request may fetch (scheme check).
    static bool isAllowedUrl(const std::string& url, bool allowFileScheme);
    /// Number of requests queued or running.
    size_t pendingRequests() const;

    ~HttpClient();

private:
    HttpClient();
    void workerLoop();
    HttpResponse perform(const HttpRequest& request);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<HttpRequest> queue_;
    size_t running_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
