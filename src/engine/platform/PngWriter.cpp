#include "engine/platform/PngWriter.h"

#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <thread>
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

// Rows are compressed in bands, each on a thread of its own, as pigz does: a band is a run of
// raw deflate blocks that ends on a byte boundary (a sync flush), or ends the stream when it is
// the last, so the bands one after another make a single zlib stream.
constexpr int kMaxBands = 4;
constexpr int kMinRowsPerBand = 64;
constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 8;
// Room for the sync flush's empty stored block and the bits before it.
constexpr size_t kFlushBytes = 16;
// Deflate with a 32 KiB window at the fastest level: the header's check bits make it a
// multiple of 31.
constexpr std::array<uint8_t, 2> kZlibHeader{0x78, 0x01};

struct Band {
    /// Room for the band's worst case, of which only the start is written: left uninitialised,
    /// so that its pages are never touched (zeroing ~3 MB for a full frame cost more page
    /// faults than compressing it).
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    uLong adler = adler32(0L, nullptr, 0);  // of the rows the band took, for the trailer
    uLong rawBytes = 0;
    bool ok = false;
};

Band compressBand(const SDL_Surface& rgba, int firstRow, int endRow, bool last) {
    Band band;
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -kWindowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        return band;
    }
    const size_t rowBytes = static_cast<size_t>(rgba.w) * kRgbaBytesPerPixel;
    band.rawBytes = static_cast<uLong>((rowBytes + 1) * static_cast<size_t>(endRow - firstRow));
    const size_t room = deflateBound(&stream, band.rawBytes) + kFlushBytes;
    band.bytes.reset(new uint8_t[room]);  // left uninitialised: deflate writes it
    stream.next_out = band.bytes.get();
    stream.avail_out = static_cast<uInt>(room);
    uint8_t filter = kFilterNone;
    const auto* pixels = static_cast<const uint8_t*>(rgba.pixels);
    bool ok = true;
    for (int y = firstRow; y < endRow && ok; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * rgba.pitch;
        band.adler = adler32(adler32(band.adler, &filter, 1), row, static_cast<uInt>(rowBytes));
        stream.next_in = &filter;
        stream.avail_in = 1;
        ok = deflate(&stream, Z_NO_FLUSH) == Z_OK;
        stream.next_in = const_cast<uint8_t*>(row);
        stream.avail_in = static_cast<uInt>(rowBytes);
        ok = ok && deflate(&stream, Z_NO_FLUSH) == Z_OK;
    }
    if (last) {
        ok = ok && deflate(&stream, Z_FINISH) == Z_STREAM_END;
    } else {
        // A flush that filled the buffer may not be complete.
        ok = ok && deflate(&stream, Z_SYNC_FLUSH) == Z_OK && stream.avail_out > 0;
    }
    band.size = stream.total_out;
    band.ok = ok;
    deflateEnd(&stream);
    return band;
}

// The image's rows, each led by its filter byte, as one zlib stream; empty when zlib fails.
std::vector<uint8_t> compressedRows(const SDL_Surface& rgba) {
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int bands = std::clamp(rgba.h / kMinRowsPerBand, 1, std::min(kMaxBands, threads));
    const auto rowOf = [&](int band) { return static_cast<int>(static_cast<int64_t>(rgba.h) * band / bands); };
    std::vector<std::future<Band>> later;
    for (int band = 1; band < bands; ++band) {
        later.push_back(std::async(std::launch::async, compressBand, std::cref(rgba), rowOf(band), rowOf(band + 1),
                                   band == bands - 1));
    }
    Band first = compressBand(rgba, 0, rowOf(1), bands == 1);
    bool ok = first.ok;
    uLong adler = first.adler;
    std::vector<uint8_t> stream(kZlibHeader.begin(), kZlibHeader.end());
    stream.insert(stream.end(), first.bytes.get(), first.bytes.get() + first.size);
    for (std::future<Band>& pending : later) {
        const Band band = pending.get();
        ok = ok && band.ok;
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.rawBytes));
        stream.insert(stream.end(), band.bytes.get(), band.bytes.get() + band.size);
    }
    appendBigEndian32(stream, static_cast<uint32_t>(adler));
    return ok ? stream : std::vector<uint8_t>{};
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
