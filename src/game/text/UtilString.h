#pragma once

#include <exception>
#include <list>
#include <string>
#include <vector>

#include <fmt/printf.h>

#include "engine/core/Log.h"

class UtilString {
public:
    UtilString() = delete;
    /// Blanks and quotes trimmed by the split operations.
    static constexpr const char* kTrimCharacters = " \t\v\r\n\"'";
    static std::string trim(const std::string& text, const std::string& characters);
    static std::list<std::string> split(const std::string& text, const std::string& separator);
    static std::vector<std::string> splitToVector(const std::string& text, const std::string& separator);
    static std::string replace(const std::string& text, const std::string& from, const std::string& to);

    /// Fills a printf-style format that comes from a file (the strings file). The format is
    /// checked against the arguments' types; one that does not fit them is logged and
    /// returned as it stands.
    template <class... Args>
    static std::string format(const std::string& pattern, const Args&... args) {
        try {
            return fmt::sprintf(pattern, args...);
        } catch (const std::exception& error) {
            engine::log("format \"{}\" does not fit its arguments: {}", pattern, error.what());
            return pattern;
        }
    }
};
