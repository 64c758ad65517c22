#pragma once
// Logging to standard error; standard output is reserved for script answers.

#include <fmt/format.h>

#include <string>
#include <string_view>

namespace engine {

/// Text from outside (an address, a server's words) as it may go into a log line: control
/// characters are written as escapes (\r, \n, \t, \xNN), so the text can never end the line
/// or forge another one. Everything else is kept as it is.
std::string escapedForLog(std::string_view text);

/// Writes one line to the log (standard error).
void logLine(std::string_view line);

/// Formats with fmt's {} syntax and logs the line.
template <class... Args>
void log(fmt::format_string<Args...> format, Args&&... args) {
    logLine(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace engine
