#pragma once
// GET requests on a worker thread; completions always on the main thread.

#include <atomic>
#include <string>

#include "engine/core/WorkQueue.h"
#include "engine/platform/HttpTransfer.h"

namespace engine {

/// A process-wide client with a few worker threads, so that one slow download never makes the
/// others wait: up to kWorkers requests are transferred at once, the rest wait their turn in
/// the order they were sent. The callback runs through the director's run-on-main-thread
/// queue, once per request, whatever the outcome (a refused URL, a failed transfer, or the
/// client being destroyed first). Each http or https request is one performHttpTransfer;
/// file:// addresses are read from the disk here.
class HttpClient {
public:
    /// Transfers in flight at most: the document and the pictures a stage shows, with room
    /// to spare while one of them stalls.
    static constexpr size_t kWorkers = 4;

    static HttpClient* getInstance();
    /// Aborts the running transfers and joins the workers. The running and the queued requests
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

    /// Set at shutdown before the workers are joined; the running transfers read it to abort.
    std::atomic<bool> stopping_ = false;
    /// Declared last: the workers start once the members they use are set up.
    WorkQueue<HttpRequest> queue_;
};

}  // namespace engine
