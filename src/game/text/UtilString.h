#pragma once

#include <exception>
#include <list>
#include <string>
#include <vector>

#include <fmt/printf.h>

#include "engine/core/Log.h"

namespace game {

class UtilString {
public:
    UtilString() = delete;
    /// Blanks and quotes trimmed by the split operations.
    static constexpr const char* kTrimCharacters = " \t\v\r\n\"'";
    static std::string trim(const std::string& text, const std::string& characters);
    static std::list<std::string> split(const std::string& text, const std::string& separator);
    static std::vector<std::string> splitToVector(const std::string& text, const std::string& separator);
    static std::string replace(const std::string& text, const std::string& from, const std::string& to);

    /// The widest field (width or precision) a format from a file may ask for: far beyond any
    /// text on screen, far below a field that would cost memory.
    static constexpr int kMaxFieldWidth = 1000;
    /// True when every conversion of the printf-style format asks for a width and precision
    /// of at most kMaxFieldWidth, given as digits (a width taken from an argument, `*`, has
    /// no bound the format can show).
    static bool hasBoundedFields(const std::string& pattern);

    /// Fills a printf-style format that comes from a file (the strings file). The format is
    /// checked against the arguments' types and its field widths; one that does not fit them
    /// is logged and returned as it stands.
    template <class... Args>
    static std::string format(const std::string& pattern, const Args&... args) {
        if (!hasBoundedFields(pattern)) {
            engine::log("format \"{}\" asks for a field wider than {} characters", pattern, kMaxFieldWidth);
            return pattern;
        }
        try {
            return fmt::sprintf(pattern, args...);
        } catch (const std::exception& error) {
            engine::log("format \"{}\" does not fit its arguments: {}", pattern, error.what());
            return pattern;
        }
    }
};

}  // namespace game
