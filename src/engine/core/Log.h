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

/// How much the log says: nothing, what went wrong or was done (the default), or also the
/// details of what the game is doing.
enum class LogLevel { Quiet, Normal, Verbose };

/// Sets the level for every later line; Normal at start.
void setLogLevel(LogLevel level);
LogLevel getLogLevel();

/// Writes one line to the log (standard error), unless the log is quiet.
void logLine(std::string_view line);

/// Formats with fmt's {} syntax and logs the line.
template <class... Args>
void log(fmt::format_string<Args...> format, Args&&... args) {
    if (getLogLevel() == LogLevel::Quiet) return;
    logLine(fmt::format(format, std::forward<Args>(args)...));
}

/// The same for details, written only when the log is verbose.
template <class... Args>
void logVerbose(fmt::format_string<Args...> format, Args&&... args) {
    if (getLogLevel() != LogLevel::Verbose) return;
    logLine(fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace engine
