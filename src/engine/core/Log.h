#pragma once
// Logging to standard error; standard output is reserved for script answers.

#include <fmt/format.h>

#include <string_view>

namespace engine {

/// Writes one line to the log (standard error).
void logLine(std::string_view line);

/// Formats with fmt's {} syntax and logs the line.
template <class... Args>
void log(fmt::format_string<Args...> format, Args&&... args) {
    logLine(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace engine
