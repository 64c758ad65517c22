#pragma once
// One HTTP GET, performed synchronously on the calling thread: what the HTTP client's workers
// do for every request. Each platform has its own implementation of performHttpTransfer (libcurl
// on the desktop); the client around it owns the queue, the workers and the completions.

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
    /// The body as the server meant it: a compressed transfer arrives decoded. Its bytes are
    /// followed by a zero byte, so that a reader may parse a text body in place.
    std::string body;
    /// The validators of the final response (after redirects).
    HttpValidators validators;
    /// Why it failed, for the log.
    std::string error;
};

struct HttpRequest {
    std::string url;
    /// Runs on the main thread with the response, which it may take from (move the body out).
    std::function<void(HttpResponse&)> callback;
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

/// A transfer that moves fewer bytes per second than this for kStallSeconds in a row is
/// aborted: a server that accepts and never answers, or drips, fails within seconds, while a
/// slow but moving download goes on up to the total timeout.
inline constexpr long kStallBytesPerSecond = 256;
inline constexpr long kStallSeconds = 4;

/// Performs the GET of an http or https request: follows up to five redirects (http and https
/// only), offers every compressed encoding it can decode and counts the decoded bytes against
/// maxBodyBytes, sends the request's validators as conditional headers when they can go into a
/// header as they are, applies the connect, total and stall limits, and keeps the validators
/// of the final response. A failed transfer comes back with an error, no body and no
/// validators; `cancel` becoming true aborts the transfer as soon as it is seen (within a
/// second). Safe to call from several threads at once.
HttpResponse performHttpTransfer(const HttpRequest& request, const std::atomic<bool>& cancel);

/// The error of a transfer aborted by its cancel flag.
inline constexpr const char* kHttpTransferCancelled = "cancelled: the HTTP client was shut down";

// What every platform's transfer does the same way.

/// A validator that can go into a request header as it is: not empty, printable, no line breaks.
bool isSendableValidator(const std::string& value);
/// Keeps the ETag or Last-Modified of one "name: value" header line in `validators` (names in
/// any case, values trimmed); any other line leaves them as they are.
void keepValidatorOf(std::string_view headerLine, HttpValidators& validators);
/// Settles a response that arrived from its status code: 2xx succeeded, 304 is notModified
/// when the request was `conditional` (only a request that carried validators can be told its
/// copy is current), anything else fails with the status as its error. True unless it failed.
bool settleStatus(HttpResponse& response, bool conditional);

}  // namespace engine
