#pragma once
// Writing pixels as PNG quickly: screenshots are taken after every step of a script, so
// libpng writes them at zlib's fastest level with no row filters. The file is a plain 8-bit
// RGBA PNG that any decoder reads back to the same pixels.

#include <string>

struct SDL_Surface;

namespace engine {

/// Writes the surface's pixels (any format SDL can convert to RGBA32) to the path as an
/// RGBA PNG. False, logged, when the pixels cannot be converted or the file written; a file
/// that could not be finished is removed.
[[nodiscard]] bool writePng(SDL_Surface* surface, const std::string& path);

}  // namespace engine
