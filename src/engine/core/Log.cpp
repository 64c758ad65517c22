#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>

namespace engine {

namespace {
// Read by any thread that logs (the HTTP worker, the host's threads).
std::atomic<LogLevel> currentLevel{LogLevel::Normal};
}  // namespace

void setLogLevel(LogLevel level) { currentLevel.store(level, std::memory_order_relaxed); }

LogLevel getLogLevel() { return currentLevel.load(std::memory_order_relaxed); }

void logLine(std::string_view line) {
    if (getLogLevel() == LogLevel::Quiet) return;
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace engine
