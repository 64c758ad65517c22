/*
 * Writes the line by its length, so no terminating null is needed.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

void logLine(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace engine
