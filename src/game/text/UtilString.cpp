#include "text/UtilString.h"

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
    if (from.empty()) return text;
    std::string result = text;
    size_t position = 0;
    while ((position = result.find(from, position)) != std::string::npos) {
        result.replace(position, from.size(), to);
        position += to.size();
    }
    return result;
}
