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
#include "engine/platform/CurlLibrary.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

constexpr const char* kUserAgent = "Vornik/0.1";
constexpr long kMaxRedirects = 5;
constexpr const char* kCancelled = "cancelled: the HTTP client was shut down";

InstanceSlot<HttpClient>& instanceSlot() {
    static InstanceSlot<HttpClient> slot;
    return slot;
}

/// The scheme of a URL, lower-cased ("" when the URL does not start with one followed by "//").
std::string schemeOf(const std::string& url) {
    const size_t colon = url.find(':');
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

/// What the curl callbacks of one transfer share.
struct Transfer {
    std::vector<char>* body;
    HttpValidators* validators;
    size_t maxBodyBytes;
    const std::atomic<bool>* stopping;
    bool oversized = false;
};

// Returns a view into the caller's buffer, so it is valid only as long as that buffer. Header
// lines arrive with their CRLF: for a space, "abc" in quotes and CRLF, first is 1 and the last
// kept index is 5, which gives 5 characters. Blank text gives an empty view.
std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal takes its length from a alone and would read
    // past a shorter b. Ignoring case matters since HTTP/2 servers send header names in lower
    // case.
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
    // libcurl does not end the line with a zero byte, so its length has to come from size * count.
    const std::string_view line(data, bytes);
    if (line.starts_with("HTTP/")) {
        *transfer->validators = {};
        return bytes;
    }
    // Only the first colon separates name from value; a Last-Modified time such as 10:20:30 keeps
    // its own colons.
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
    // libcurl takes any other count than the one it passed in as an error and ends the transfer,
    // so lines of no interest also report all their bytes.
    return bytes;
}

/// If-None-Match and If-Modified-Since for the validators that can be sent (nullptr for none).
curl_slist* conditionalHeaders(const CurlLibrary& lib, const HttpValidators& validators) {
    curl_slist* headers = nullptr;
    if (isHeaderValue(validators.etag)) {
        // slistAppend copies the text, so the temporary string may go away after the call. The
        // finished list belongs to the caller, and perform frees it.
        headers = lib.slistAppend(headers, ("If-None-Match: " + validators.etag).c_str());
    }
    if (isHeaderValue(validators.lastModified)) {
        headers = lib.slistAppend(headers, ("If-Modified-Since: " + validators.lastModified).c_str());
    }
    return headers;
}

size_t onBodyBytes(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // A body of exactly maxBodyBytes still passes; the first chunk that would go beyond it is
    // dropped whole. The flag is needed because libcurl reports this abort only as a general write
    // error, and perform uses it to name the real cause.
    if (transfer->body->size() + bytes > transfer->maxBodyBytes) {
        transfer->oversized = true;
        return 0;  // aborts the transfer
    }
    transfer->body->insert(transfer->body->end(), data, data + bytes);
    return bytes;
}

// A non-zero result makes libcurl abort. It calls this regularly even while no data moves, so a
// stalled transfer notices the shutdown too.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

HttpResponse failure(std::string error) {
    HttpResponse response;
    response.error = std::move(error);
    return response;
}

// Gives 0 to 15 for a hex digit of either case ('F' is 5 + 10 = 15) and -1 for anything else, so
// callers must test the sign before using it.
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
    // Without a query or fragment find_first_of gives npos; the difference is then still larger
    // than what remains, and substr stops at the end.
    const std::string_view escaped = std::string_view(url).substr(pathAt, url.find_first_of("?#", pathAt) - pathAt);
    std::string path;
    for (size_t i = 0; i < escaped.size(); ++i) {
        if (escaped[i] != '%') {
            path.push_back(escaped[i]);
            continue;
        }
        // Both digits must lie inside the path: in "%41" at its very end, i + 2 is the last index
        // and passes, while "%4" gives -1 and the address is refused.
        const int high = i + 2 < escaped.size() ? hexDigit(escaped[i + 1]) : -1;
        const int low = i + 2 < escaped.size() ? hexDigit(escaped[i + 2]) : -1;
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
        path.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return path;
}

HttpResponse fileFailure(const std::string& url, std::string error) {
    log("HttpClient: {} failed: {}", url, error);
    return failure(std::move(error));
}

// A file:// address is read from the disk here: the bundled demo's document needs no network
// library, which is a good part of a start to load.
HttpResponse readFileUrl(const HttpRequest& request) {
    const std::optional<std::string> path = localPathOf(request.url);
    if (!path) return fileFailure(request.url, "not a file on this machine");
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(*path, error);
    // file_size alone is not enough, since what it reports for a directory depends on the
    // platform.
    if (error || !std::filesystem::is_regular_file(*path, error)) {
        return fileFailure(request.url, "cannot read " + *path);
    }
    if (size > request.maxBodyBytes) {
        return fileFailure(request.url, "body larger than " + std::to_string(request.maxBodyBytes) + " bytes");
    }
    HttpResponse response;
    response.body.resize(static_cast<size_t>(size));
    std::ifstream in(*path, std::ios::binary);
    // A file that cannot be opened, or that shrank after its size was taken, fails here, and the
    // partly filled response is dropped.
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
    return instanceSlot().get([] { return std::unique_ptr<HttpClient>(new HttpClient()); });
}

void HttpClient::destroyInstance() { instanceSlot().destroy(); }

HttpClient::HttpClient()
    : queue_([this](HttpRequest& request) { complete(request, perform(request)); },
             [](HttpRequest& request) { complete(request, failure(kCancelled)); }) {}

HttpClient::~HttpClient() {
    // The order matters: the flag lets onProgress abort the running transfer, so stop need not
    // wait for its timeout, and the handle may be freed only once the worker no longer uses it.
    stopping_ = true;
    queue_.stop();
    if (curl_ != nullptr) {
        CurlLibrary::get()->easyCleanup(curl_);
    }
}

bool HttpClient::isAllowedUrl(const std::string& url, bool allowFileScheme) {
    const std::string scheme = schemeOf(url);
    return scheme == "http" || scheme == "https" || (allowFileScheme && scheme == "file");
}

void HttpClient::loadLibraryAhead() {
    // The future must be kept: one returned by std::async waits in its destructor, so dropping it
    // would make this call block until the load ends. As it stays valid, later calls do nothing.
    if (!libraryLoad_.valid()) libraryLoad_ = std::async(std::launch::async, [] { CurlLibrary::get(); });
}

void HttpClient::send(HttpRequest request) {
    if (!isAllowedUrl(request.url, request.allowFileScheme)) {
        log("HttpClient: refused {}", request.url);
        complete(request, failure("URL scheme not allowed"));
        return;
    }
    queue_.push(std::move(request));
}

size_t HttpClient::pendingRequests() const { return queue_.pending(); }

void HttpClient::complete(HttpRequest& request, HttpResponse response) {
    // The callback is moved out of the request, so a request may be completed only once.
    Director::getInstance()->getScheduler()->performFunctionInMainThread(
        [callback = std::move(request.callback), response = std::move(response)] {
            if (callback) {
                callback(response);
            }
        });
}

HttpResponse HttpClient::perform(const HttpRequest& request) {
    if (schemeOf(request.url) == "file") return readFileUrl(request);
    const CurlLibrary* lib = CurlLibrary::get();
    // A handle that could not be made leaves curl_ null, so the next request tries again.
    if (lib != nullptr && curl_ == nullptr) {
        curl_ = lib->easyInit();
    }
    CURL* curl = curl_;
    if (curl == nullptr) {
        return failure("curl could not be initialised");
    }
    // Clears the options of the previous transfer, which pointed at that call's local variables,
    // but keeps open connections for reuse.
    lib->easyReset(curl);
    HttpResponse response;
    Transfer transfer{&response.body, &response.validators, request.maxBodyBytes, &stopping_};
    char errorText[CURL_ERROR_SIZE] = {};
    curl_slist* headers = conditionalHeaders(*lib, request.validators);
    const bool conditional = headers != nullptr;

    lib->easySetopt(curl, CURLOPT_URL, request.url.c_str());
    lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    lib->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    lib->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    lib->easySetopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    lib->easySetopt(curl, CURLOPT_CONNECTTIMEOUT, request.connectTimeoutSeconds);
    lib->easySetopt(curl, CURLOPT_TIMEOUT, request.totalTimeoutSeconds);
    lib->easySetopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytesPerSecond);
    lib->easySetopt(curl, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
    // "" offers every encoding this libcurl decodes (gzip, deflate, br, zstd); bodies reach
    // onBodyBytes decoded, so the size cap counts decoded bytes.
    lib->easySetopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    lib->easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    lib->easySetopt(curl, CURLOPT_USERAGENT, kUserAgent);
    lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    // This check works on the size the server announces, which for a compressed body is the
    // compressed one; onBodyBytes catches bodies that grow past the cap when decoded or announce
    // no size.
    lib->easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, onBodyBytes);
    lib->easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
    lib->easySetopt(curl, CURLOPT_HEADERFUNCTION, onHeaderLine);
    lib->easySetopt(curl, CURLOPT_HEADERDATA, &transfer);
    lib->easySetopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    lib->easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
    lib->easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    lib->easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = lib->easyPerform(curl);
    // The handle outlives this call, so it must let go of the list before the list is freed.
    lib->easySetopt(curl, CURLOPT_HTTPHEADER, nullptr);
    lib->slistFreeAll(headers);
    // Read even after a failure: a transfer that breaks off midway can carry status 200 along with
    // succeeded false.
    lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.statusCode);
    if (result != CURLE_OK) {
        if (transfer.oversized || result == CURLE_FILESIZE_EXCEEDED) {
            response.error = "body larger than " + std::to_string(request.maxBodyBytes) + " bytes";
        } else if (stopping_) {
            response.error = kCancelled;
        } else {
            response.error = errorText[0] != '\0' ? errorText : lib->easyStrerror(result);
        }
        // Drops what had arrived, so a failed transfer does not pass on part of a body or
        // validators that belong to it.
        response.body.clear();
        response.validators = {};
        log("HttpClient: {} failed: {}", request.url, response.error);
        return response;
    }
    // libcurl counts a 404 as a completed transfer, so the status decides here; such a response
    // keeps its body and gets an error text.
    response.succeeded = response.statusCode >= 200 && response.statusCode < 300;
    // Only a request that carried validators can be told its copy is current.
    response.notModified = response.statusCode == 304 && conditional;
    if (!response.succeeded && !response.notModified) {
        response.error = "HTTP status " + std::to_string(response.statusCode);
        log("HttpClient: {} failed: {}", request.url, response.error);
    }
    return response;
}

}  // namespace engine
