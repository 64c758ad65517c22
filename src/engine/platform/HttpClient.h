#pragma once
// GET requests on a worker thread; completions always on the main thread.

#include <atomic>
#include <string>

#include "engine/core/WorkQueue.h"
#include "engine/platform/HttpTransfer.h"

namespace engine {

/// A process-wide client with one worker thread. The callback runs through the director's
/// run-on-main-thread queue, once per request, whatever the outcome (a refused URL, a failed
/// transfer, or the client being destroyed first). Each http or https request is one
/// performHttpTransfer; file:// addresses are read from the disk here.
class HttpClient {
public:
    static HttpClient* getInstance();
    /// Aborts the current transfer and joins the worker. The running and the queued requests
    /// complete as failed through the main-thread queue.
    static void destroyInstance();

    /// Queues a GET. A URL that isAllowedUrl refuses completes as failed without a transfer.
    void send(HttpRequest request);
    /// True when the URL is one that this request may fetch: http or https, or file when
    /// allowed. The scheme is parsed from the start of the URL and compared case-insensitively.
    static bool isAllowedUrl(const std::string& url, bool allowFileScheme);
    /// Number of requests queued or running.
    size_t pendingRequests() const;

    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    HttpResponse perform(const HttpRequest& request);
    static void complete(HttpRequest& request, HttpResponse response);

    /// Set at shutdown before the worker is joined; the running transfer reads it to abort.
    std::atomic<bool> stopping_ = false;
    /// Declared last: the worker starts once the members it uses are set up.
    WorkQueue<HttpRequest> queue_;
};

}  // namespace engine
