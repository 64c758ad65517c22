#pragma once

#include <list>
#include <string>
#include <vector>

class UtilString {
public:
    UtilString() = delete;
    /// Blanks and quotes trimmed by the split operations.
    static constexpr const char* kTrimCharacters = " \t\v\r\n\"'";
    static std::string trim(const std::string& text, const std::string& characters);
    static std::list<std::string> split(const std::string& text, const std::string& separator);
    static std::vector<std::string> splitToVector(const std::string& text, const std::string& separator);
    static std::string replace(const std::string& text, const std::string& from, const std::string& to);
};
