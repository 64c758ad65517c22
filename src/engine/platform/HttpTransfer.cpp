/*
 * Holds the header and status rules that the platform transfers share. Validators are collected
 * from response lines by keepValidatorOf, screened by isSendableValidator before they go out
 * again, and settleStatus turns the status code into the outcome.
 */
#include "engine/platform/HttpTransfer.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    // For " ab\r\n" first is 1 and the last kept character is at 2, so the length is 2.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace

bool isSendableValidator(const std::string& value) {
    return !value.empty() &&
           std::all_of(value.begin(), value.end(), [](unsigned char c) { return c >= 0x20 && c != 0x7f; });
}

void keepValidatorOf(std::string_view headerLine, HttpValidators& validators) {
    // Splits at the first colon only, so the colons in a Last-Modified time stay in the value.
    const size_t colon = headerLine.find(':');
    if (colon == std::string_view::npos) return;
    const std::string_view name = trimmed(headerLine.substr(0, colon));
    if (equalsIgnoringCase(name, "ETag")) {
        validators.etag = std::string(trimmed(headerLine.substr(colon + 1)));
    } else if (equalsIgnoringCase(name, "Last-Modified")) {
        validators.lastModified = std::string(trimmed(headerLine.substr(colon + 1)));
    }
}

bool settleStatus(HttpResponse& response, bool conditional) {
    response.succeeded = response.statusCode >= 200 && response.statusCode < 300;
    // A 304 to an unconditional request falls through and fails as "HTTP status 304".
    response.notModified = response.statusCode == 304 && conditional;
    if (response.succeeded || response.notModified) return true;
    response.error = "HTTP status " + std::to_string(response.statusCode);
    return false;
}

}  // namespace engine
