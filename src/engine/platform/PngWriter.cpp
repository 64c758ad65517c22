#include "engine/platform/PngWriter.h"

#include <SDL.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kBitDepth = 8;
constexpr uint8_t kColourTypeRgba = 6;
constexpr uint8_t kFilterNone = 0;
constexpr int kRgbaBytesPerPixel = 4;

void appendBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// A chunk: its data's length, its type, the data, and the CRC of type and data.
void appendChunk(std::vector<uint8_t>& out, const char (&type)[5], const uint8_t* data, size_t size) {
    appendBigEndian32(out, static_cast<uint32_t>(size));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(size + 4));
    appendBigEndian32(out, static_cast<uint32_t>(crc));
}

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// The image's rows, each led by its filter byte, deflated at the fastest level; empty when
// zlib fails.
std::vector<uint8_t> compressedRows(const SDL_Surface& rgba) {
    const size_t rowBytes = static_cast<size_t>(rgba.w) * kRgbaBytesPerPixel;
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK) return {};
    std::vector<uint8_t> compressed(deflateBound(&stream, static_cast<uLong>((rowBytes + 1) * rgba.h)));
    stream.next_out = compressed.data();
    stream.avail_out = static_cast<uInt>(compressed.size());
    uint8_t filter = kFilterNone;
    const auto* pixels = static_cast<const uint8_t*>(rgba.pixels);
    bool ok = true;
    for (int y = 0; y < rgba.h && ok; ++y) {
        stream.next_in = &filter;
        stream.avail_in = 1;
        ok = deflate(&stream, Z_NO_FLUSH) == Z_OK;
        stream.next_in = const_cast<uint8_t*>(pixels + static_cast<size_t>(y) * rgba.pitch);
        stream.avail_in = static_cast<uInt>(rowBytes);
        ok = ok && deflate(&stream, Z_NO_FLUSH) == Z_OK;
    }
    ok = ok && deflate(&stream, Z_FINISH) == Z_STREAM_END;
    compressed.resize(stream.total_out);
    deflateEnd(&stream);
    return ok ? compressed : std::vector<uint8_t>{};
}

bool writeFile(const std::vector<uint8_t>& bytes, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) std::remove(path.c_str());
    return written && closed;
}

}  // namespace

bool writeFastPng(SDL_Surface* surface, const std::string& path) {
    if (surface == nullptr) return false;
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
    const std::vector<uint8_t> rows = compressedRows(*rgba);
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    if (rows.empty()) {
        log("PNG of {} not written: the pixels cannot be compressed", path);
        return false;
    }

    std::vector<uint8_t> file(kSignature.begin(), kSignature.end());
    std::vector<uint8_t> header;
    appendBigEndian32(header, static_cast<uint32_t>(rgba->w));
    appendBigEndian32(header, static_cast<uint32_t>(rgba->h));
    // Bit depth and colour type, then the compression method (deflate), the filter method
    // (the standard one, whose per-row byte says "none" here) and no interlacing.
    header.insert(header.end(), {kBitDepth, kColourTypeRgba, 0, 0, 0});
    appendChunk(file, "IHDR", header.data(), header.size());
    appendChunk(file, "IDAT", rows.data(), rows.size());
    appendChunk(file, "IEND", nullptr, 0);
    if (!writeFile(file, path)) {
        log("PNG cannot be written to {}", path);
        return false;
    }
    return true;
}

}  // namespace engine
