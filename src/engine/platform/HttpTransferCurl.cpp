#include <curl/curl.h>

#include <algorithm>
#include <cctype>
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

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

/// A value that can go into a request header as it is: printable, no line breaks.
bool isHeaderValue(const std::string& value) {
    return !value.empty() &&
           std::all_of(value.begin(), value.end(), [](unsigned char c) { return c >= 0x20 && c != 0x7f; });
}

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
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return bytes;
    }
    const std::string_view name = trimmed(line.substr(0, colon));
    const std::string value(trimmed(line.substr(colon + 1)));
    if (equalsIgnoringCase(name, "ETag")) {
        transfer->validators->etag = value;
    } else if (equalsIgnoringCase(name, "Last-Modified")) {
        transfer->validators->lastModified = value;
    }
    return bytes;
}

/// If-None-Match and If-Modified-Since for the validators that can be sent (nullptr for none).
curl_slist* conditionalHeaders(const HttpValidators& validators) {
    curl_slist* headers = nullptr;
    if (isHeaderValue(validators.etag)) {
        headers = curl_slist_append(headers, ("If-None-Match: " + validators.etag).c_str());
    }
    if (isHeaderValue(validators.lastModified)) {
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
    response.succeeded = response.statusCode >= 200 && response.statusCode < 300;
    // Only a request that carried validators can be told its copy is current.
    response.notModified = response.statusCode == 304 && conditional;
    if (!response.succeeded && !response.notModified) {
        response.error = "HTTP status " + std::to_string(response.statusCode);
    }
    return response;
}

}  // namespace engine
