/*
 * Cleans text for log lines and writes them to standard error under one process-wide level.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>

namespace engine {

std::string escapedForLog(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would compare as negative; the cast keeps UTF-8
        // text out of the escapes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            escaped.push_back(c);
        } else if (c == '\r') {
            escaped += "\\r";
        } else if (c == '\n') {
            escaped += "\\n";
        } else if (c == '\t') {
            escaped += "\\t";
        } else {
            // Two hex digits, zero-padded: byte 0x07 becomes \x07.
            escaped += fmt::format("\\x{:02x}", byte);
        }
    }
    return escaped;
}
namespace {
// Read by any thread that logs (the HTTP worker, the host's threads).
std::atomic<LogLevel> currentLevel{LogLevel::Normal};
}  // namespace

void setLogLevel(LogLevel level) { currentLevel.store(level, std::memory_order_relaxed); }

LogLevel getLogLevel() { return currentLevel.load(std::memory_order_relaxed); }

void logLine(std::string_view line) {
    if (getLogLevel() == LogLevel::Quiet) return;
    // Written by length, since a string_view need not end in a null character.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace engine
