#include <curl/curl.h>

#include <memory>
#include <string_view>

#include "engine/platform/HttpTransfer.h"

namespace engine {

namespace {

constexpr const char* kUserAgent = "Vornik/0.1";
constexpr long kMaxRedirects = 5;

/// What the curl callbacks of one transfer share.
struct Transfer {
    std::string* body;
    HttpValidators* validators;
    size_t maxBodyBytes;
    const std::atomic<bool>* cancel;
    bool oversized = false;
};

// Keeps the validators of the latest response; every response of a redirect chain starts
// with its status line, which forgets those of the one before.
size_t onHeaderLine(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        *transfer->validators = {};
        return bytes;
    }
    keepValidatorOf(line, *transfer->validators);
    return bytes;
}

/// If-None-Match and If-Modified-Since for the validators that can be sent (nullptr for none).
curl_slist* conditionalHeaders(const HttpValidators& validators) {
    curl_slist* headers = nullptr;
    if (isSendableValidator(validators.etag)) {
        headers = curl_slist_append(headers, ("If-None-Match: " + validators.etag).c_str());
    }
    if (isSendableValidator(validators.lastModified)) {
        headers = curl_slist_append(headers, ("If-Modified-Since: " + validators.lastModified).c_str());
    }
    return headers;
}

size_t onBodyBytes(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->body->size() + bytes > transfer->maxBodyBytes) {
        transfer->oversized = true;
        return 0;  // aborts the transfer
    }
    transfer->body->append(data, bytes);
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

struct EasyCleanup {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

/// The calling thread's transfer handle, made by its first transfer and reused by the next
/// ones (with the connections it keeps open), cleaned up when the thread ends.
CURL* threadHandle() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    thread_local const std::unique_ptr<CURL, EasyCleanup> handle(initialised ? curl_easy_init() : nullptr);
    return handle.get();
}

void setOptions(CURL* curl, const HttpRequest& request, curl_slist* headers, Transfer& transfer, char* errorText) {
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, request.connectTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, request.totalTimeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    // "" offers every encoding this libcurl decodes (gzip, deflate, br, zstd); bodies reach
    // onBodyBytes decoded, so the size cap counts decoded bytes.
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBodyBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
}

}  // namespace

HttpResponse performHttpTransfer(const HttpRequest& request, const std::atomic<bool>& cancel) {
    HttpResponse response;
    CURL* curl = threadHandle();
    if (curl == nullptr) {
        response.error = "curl could not be initialised";
        return response;
    }
    curl_easy_reset(curl);
    Transfer transfer{&response.body, &response.validators, request.maxBodyBytes, &cancel};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = conditionalHeaders(request.validators);
    const bool conditional = headers != nullptr;
    setOptions(curl, request, headers, transfer, errorText);

    const CURLcode result = curl_easy_perform(curl);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.statusCode);
    if (result != CURLE_OK) {
        if (transfer.oversized || result == CURLE_FILESIZE_EXCEEDED) {
            response.error = "body larger than " + std::to_string(request.maxBodyBytes) + " bytes";
        } else if (cancel) {
            response.error = kHttpTransferCancelled;
        } else {
            response.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
        }
        response.body.clear();
        response.validators = {};
        return response;
    }
    settleStatus(response, conditional);
    return response;
}

}  // namespace engine
