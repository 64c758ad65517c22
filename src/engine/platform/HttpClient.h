#pragma once
// GET requests on a worker thread; completions always on the main thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "engine/core/WorkQueue.h"

namespace engine {

/// What identifies one version of a document to its server: the ETag and Last-Modified
/// header values exactly as the server sent them ("" when it sent none).
struct HttpValidators {
    std::string etag;
    std::string lastModified;

    bool empty() const { return etag.empty() && lastModified.empty(); }
    bool operator==(const HttpValidators&) const = default;
};

struct HttpResponse {
    /// True for a completed transfer with a 2xx status.
    bool succeeded = false;
    /// True when a conditional request was answered 304 Not Modified: the copy the caller
    /// holds is current. The body is empty and succeeded is false.
    bool notModified = false;
    /// HTTP status (0 when no response arrived; 200 for a file:// read).
    long statusCode = 0;
    /// The body as the server meant it: a compressed transfer arrives decoded.
    std::vector<char> body;
    /// The validators of the final response (after redirects).
    HttpValidators validators;
    /// Why it failed, for the log.
    std::string error;
};

struct HttpRequest {
    std::string url;
    std::function<void(const HttpResponse&)> callback;
    /// Only the configured address of the remote document may be a file:// URL; every other
    /// request accepts http and https only.
    bool allowFileScheme = false;
    /// The validators of a copy the caller holds; when set they go out as If-None-Match and
    /// If-Modified-Since, and a 304 answer completes with notModified.
    HttpValidators validators;
    long connectTimeoutSeconds = 3;
    long totalTimeoutSeconds = 30;
    /// Bodies whose decoded size is larger than this fail the request (a compressed body
    /// counts as what it decodes to).
    size_t maxBodyBytes = 64u * 1024u * 1024u;
};

/// A process-wide client with one worker thread. The callback runs through the director's
/// run-on-main-thread queue, once per request, whatever the outcome (a refused URL, a failed
/// transfer, or the client being destroyed first). Every request offers the compressed
/// encodings libcurl can decode.
class HttpClient {
public:
    /// A transfer that moves fewer bytes per second than this for kLowSpeedSeconds in a row is
    /// aborted: a server that accepts and never answers, or drips, fails within seconds, while
    /// a slow but moving download goes on up to the total timeout.
    static constexpr long kLowSpeedBytesPerSecond = 256;
    static constexpr long kLowSpeedSeconds = 4;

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
    /// Starts loading the network library on a thread of its own, for a session whose first
    /// request goes over the network: that request then need not wait for all of it. Without
    /// this the library loads with the first http or https request; file:// addresses are read
    /// from the disk and never need it.
    void loadLibraryAhead();

    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    HttpResponse perform(const HttpRequest& request);
    static void complete(HttpRequest& request, HttpResponse response);

    /// Set at shutdown before the worker is joined; the running transfer reads it to abort.
    std::atomic<bool> stopping_ = false;
    /// libcurl loading on its own thread once asked ahead; the worker's first transfer waits
    /// for it if it is not done yet.
    std::future<void> libraryLoad_;
    /// The worker's transfer handle, made by its first transfer and reused by the next ones.
    void* curl_ = nullptr;
    /// Declared last: the worker starts once the members it uses are set up.
    WorkQueue<HttpRequest> queue_;
};

}  // namespace engine
