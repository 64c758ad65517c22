// One HTTP GET in the page: a synchronous emscripten_fetch on the HTTP client's worker thread,
// which the browser performs as a request of the page. The browser chooses and decodes the
// compression, follows redirects and keeps its connections; a server on another origin has to
// allow the page (CORS) and expose its ETag and Last-Modified headers for them to be seen.

#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/platform/HttpTransfer.h"

namespace engine {

namespace {

std::string lowered(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return std::tolower(c); });
    return result;
}

/// Whether the address is one the page can ask for: http or https (the client gives only
/// absolute addresses; file:// has no meaning in a page).
bool isFetchable(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos) return false;
    const std::string scheme = lowered(std::string_view(url).substr(0, colon));
    return scheme == "http" || scheme == "https";
}

/// The ETag and Last-Modified of a response's header block ("name: value" lines).
HttpValidators validatorsIn(std::string_view headers) {
    HttpValidators validators;
    while (!headers.empty()) {
        const size_t end = headers.find('\n');
        keepValidatorOf(headers.substr(0, end), validators);
        headers = end == std::string_view::npos ? std::string_view() : headers.substr(end + 1);
    }
    return validators;
}

struct FetchClose {
    void operator()(emscripten_fetch_t* fetch) const { emscripten_fetch_close(fetch); }
};

std::string responseHeaders(emscripten_fetch_t* fetch) {
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    std::string headers(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
    headers.resize(length);
    return headers;
}

}  // namespace

HttpResponse performHttpTransfer(const HttpRequest& request, const std::atomic<bool>& cancel) {
    HttpResponse response;
    if (!isFetchable(request.url)) {
        response.error = "only http and https addresses can be fetched in the browser";
        return response;
    }
    // A synchronous request cannot be stopped once it runs: a cancel is seen before it starts.
    if (cancel) {
        response.error = kHttpTransferCancelled;
        return response;
    }

    // The header names and values, then the null that ends the list.
    std::vector<std::string> headerTexts;
    if (isSendableValidator(request.validators.etag)) headerTexts.insert(headerTexts.end(), {"If-None-Match", request.validators.etag});
    if (isSendableValidator(request.validators.lastModified)) {
        headerTexts.insert(headerTexts.end(), {"If-Modified-Since", request.validators.lastModified});
    }
    std::vector<const char*> headers;
    for (const std::string& text : headerTexts) headers.push_back(text.c_str());
    headers.push_back(nullptr);
    const bool conditional = !headerTexts.empty();

    emscripten_fetch_attr_t attributes;
    emscripten_fetch_attr_init(&attributes);
    std::strcpy(attributes.requestMethod, "GET");
    attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS;
    // The browser gives no measure of a stalled transfer to a synchronous request: the whole
    // transfer is bounded by the total limit.
    attributes.timeoutMSecs = static_cast<unsigned long>(request.totalTimeoutSeconds) * 1000u;
    attributes.requestHeaders = headers.data();

    const std::unique_ptr<emscripten_fetch_t, FetchClose> fetch(emscripten_fetch(&attributes, request.url.c_str()));
    if (!fetch) {
        response.error = "the browser refused the request";
        return response;
    }
    response.statusCode = fetch->status;
    if (response.statusCode == 0) {
        response.error = "no response (the server could not be reached, refused the page, or took longer than " +
                         std::to_string(request.totalTimeoutSeconds) + " s)";
        return response;
    }
    const size_t bytes = static_cast<size_t>(fetch->numBytes);
    if (bytes > request.maxBodyBytes) {
        response.error = "body larger than " + std::to_string(request.maxBodyBytes) + " bytes";
        return response;
    }
    if (!settleStatus(response, conditional)) return response;
    if (response.succeeded && fetch->data != nullptr) response.body.assign(fetch->data, fetch->data + bytes);
    response.validators = validatorsIn(responseHeaders(fetch.get()));
    return response;
}

}  // namespace engine
