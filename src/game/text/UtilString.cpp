/*
 * Trims, splits and replaces text, and checks printf-style formats before the header's format
 * fills them. The check walks the pattern with one position that its helpers move by reference, so
 * each helper must leave it where the next step expects it. Both splitting calls trim their
 * pieces, since split copies the result of splitToVector into a list.
 */
#include "game/text/UtilString.h"

#include <cctype>
#include <string_view>

namespace game {

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

/// Reads the digits at `at` (moving past them); false when they make a number above the bound.
bool readBoundedNumber(const std::string& text, size_t& at, int bound) {
    long value = 0;
    for (; at < text.size() && isDigit(text[at]); ++at) {
        value = value * 10 + (text[at] - '0');
        // Checked after each digit, so a long run of digits is refused before value can overflow;
        // no digits at all count as 0.
        if (value > bound) return false;
    }
    return true;
}

/// Checks the conversion that starts after the '%' at `at`, moving `at` to its last character:
/// an optional argument position "N$", flags, the width, then "." and the precision.
bool conversionIsBounded(const std::string& pattern, size_t& at, int bound) {
    size_t digitsEnd = at;
    while (digitsEnd < pattern.size() && isDigit(pattern[digitsEnd])) ++digitsEnd;
    // Digits are an argument position only if '$' follows: in "%2$5d" the scan moves on to the 5,
    // in "%12d" the 12 is read below as the width.
    if (digitsEnd > at && digitsEnd < pattern.size() && pattern[digitsEnd] == '$') at = digitsEnd + 1;
    while (at < pattern.size() && std::string_view("-+ #0'").find(pattern[at]) != std::string_view::npos) ++at;
    if (at < pattern.size() && pattern[at] == '*') return false;
    if (!readBoundedNumber(pattern, at, bound)) return false;
    if (at < pattern.size() && pattern[at] == '.') {
        ++at;
        if (at < pattern.size() && pattern[at] == '*') return false;
        if (!readBoundedNumber(pattern, at, bound)) return false;
    }
    // The position now rests on the character after the fields, such as the f of "%5.2f", and the
    // caller's loop steps past it.
    return true;
}

}  // namespace

bool UtilString::hasBoundedFields(const std::string& pattern) {
    for (size_t at = 0; at < pattern.size(); ++at) {
        if (pattern[at] != '%') continue;
        ++at;
        if (at < pattern.size() && pattern[at] == '%') continue;
        if (!conversionIsBounded(pattern, at, kMaxFieldWidth)) return false;
    }
    return true;
}

std::string UtilString::trim(const std::string& text, const std::string& characters) {
    const auto first = text.find_first_not_of(characters);
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(characters);
    return text.substr(first, last - first + 1);
}

std::vector<std::string> UtilString::splitToVector(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < text.size()) {
        const auto found = separator.empty() ? std::string::npos : text.find(separator, start);
        if (found == std::string::npos) {
            pieces.push_back(trim(text.substr(start), kTrimCharacters));
            break;
        }
        // Adjacent separators add no piece, but blanks between them add an empty one.
        if (found > start) pieces.push_back(trim(text.substr(start, found - start), kTrimCharacters));
        // Only one character is skipped: the separators in use are single characters.
        start = found + 1;
    }
    return pieces;
}

std::list<std::string> UtilString::split(const std::string& text, const std::string& separator) {
    const std::vector<std::string> pieces = splitToVector(text, separator);
    return {pieces.begin(), pieces.end()};
}

std::string UtilString::replace(const std::string& text, const std::string& from, const std::string& to) {
    // An empty search text would match at every position, so the loop below would not end.
    if (from.empty()) return text;
    std::string result = text;
    size_t position = 0;
    while ((position = result.find(from, position)) != std::string::npos) {
        result.replace(position, from.size(), to);
        // Moves past the inserted text so it is not searched again: "a" to "aa" turns "aba" into
        // "aabaa".
        position += to.size();
    }
    return result;
}

}  // namespace game
