/*
 * Saves a surface as an 8-bit RGBA PNG. writePng brings the pixels to RGBA byte order and keeps
 * them locked while writeFile opens the path, sets up libpng and hands both to writeRows. An error
 * during writing goes to logPngError, which jumps back into writeRows, so that writeFile can still
 * free libpng's structures, close the file and remove it.
 */
#include "engine/platform/PngWriter.h"

#include <SDL.h>
#include <png.h>

#include <cstdio>
#include <memory>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kBitDepth = 8;
constexpr int kFastestLevel = 1;

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// libpng's errors come back here by longjmp, so this frame holds nothing with a destructor;
// the message is logged by the error handler below.
bool writeRows(png_structp png, png_infop info, std::FILE* file, const SDL_Surface& rgba) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_init_io(png, file);
    png_set_compression_level(png, kFastestLevel);
    // Every row gets filter byte 0, which unfilterRow undoes with a plain move.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(rgba.w), static_cast<png_uint_32>(rgba.h), kBitDepth,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    const auto* pixels = static_cast<const png_byte*>(rgba.pixels);
    // Rows are pitch bytes apart, which may exceed 4 * w: at width 3 and pitch 16, row 2 starts at
    // byte 32, not 24.
    for (int y = 0; y < rgba.h; ++y) png_write_row(png, pixels + static_cast<size_t>(y) * rgba.pitch);
    png_write_end(png, info);
    return true;
}

// libpng requires an error handler not to return, hence the jump. The error pointer is the path's
// own characters, so the string must outlive the png struct.
void logPngError(png_structp png, png_const_charp message) {
    log("PNG of {} not written: {}", static_cast<const char*>(png_get_error_ptr(png)), message);
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

// The surface's pixels written to a new file at the path; false, logged, when the file cannot
// be opened or libpng fails, and then no file is left behind.
bool writeFile(const SDL_Surface& rgba, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        log("PNG cannot be written to {}", path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, const_cast<char*>(path.c_str()), logPngError,
                                              ignorePngWarning);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    const bool written = info != nullptr && writeRows(png, info, file, rgba);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only here, so a full disk can show up as a failed close
    // after every row seemed written.
    const bool closed = std::fclose(file) == 0;
    if (written && !closed) log("PNG cannot be written to {}", path);
    if (!written || !closed) std::remove(path.c_str());
    return written && closed;
}

}  // namespace

bool writePng(SDL_Surface* surface, const std::string& path) {
    if (surface == nullptr) return false;
    // Declared outside the branch so that a converted copy lives until the file is written.
    SurfacePtr converted;
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
        rgba = converted.get();
    }
    if (rgba == nullptr || rgba->w <= 0 || rgba->h <= 0) {
        log("PNG of {} not written: the pixels cannot be read as RGBA", path);
        return false;
    }
    if (SDL_MUSTLOCK(rgba) && SDL_LockSurface(rgba) != 0) {
        log("PNG of {} not written: {}", path, SDL_GetError());
        return false;
    }
    const bool written = writeFile(*rgba, path);
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    return written;
}

}  // namespace engine
