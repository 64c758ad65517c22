#include "engine/platform/PngReader.h"

#include <SDL.h>
#include <libdeflate.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr std::array<uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kChunkFrameBytes = 12;  // length, type and CRC around a chunk's data
constexpr size_t kHeaderBytes = 13;
constexpr uint8_t kColourTypeRgb = 2;
constexpr uint8_t kColourTypeRgba = 6;
// Pictures beyond this go to the general decoder, which has limits of its own.
constexpr uint64_t kMaxPixels = uint64_t{1} << 28;
constexpr uint32_t kMaxSide = 1u << 16;

enum Filter : uint8_t { kNone, kSub, kUp, kAverage, kPaeth };

uint32_t bigEndian32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

struct Chunk {
    const uint8_t* type;
    const uint8_t* data;
    size_t length;

    bool is(const char (&name)[5]) const { return std::memcmp(type, name, 4) == 0; }
    /// Chunks whose name starts with a capital letter carry the picture itself.
    bool critical() const { return (type[0] & 0x20) == 0; }
    bool crcMatches() const {
        return libdeflate_crc32(0, type, length + 4) == bigEndian32(data + length);
    }
};

// The chunk at `at`, with `at` moved past it; false when the chunk does not fit in the bytes.
bool takeChunk(const uint8_t* data, size_t size, size_t& at, Chunk& chunk) {
    if (size - at < kChunkFrameBytes) return false;
    const size_t length = bigEndian32(data + at);
    if (length > size - at - kChunkFrameBytes) return false;
    chunk = {data + at + 4, data + at + 8, length};
    at += kChunkFrameBytes + length;
    return true;
}

struct Header {
    uint32_t width = 0;
    uint32_t height = 0;
    int channels = 0;
};

// Only what this reader handles: 8 bits per channel, RGB or RGBA, the one compression and
// filter method, no interlacing, and a size that fits in memory.
bool readHeader(const Chunk& chunk, Header& header) {
    if (!chunk.is("IHDR") || chunk.length != kHeaderBytes || !chunk.crcMatches()) return false;
    const uint8_t* fields = chunk.data;
    header.width = bigEndian32(fields);
    header.height = bigEndian32(fields + 4);
    const uint8_t bitDepth = fields[8];
    const uint8_t colourType = fields[9];
    const bool plain = fields[10] == 0 && fields[11] == 0 && fields[12] == 0;
    header.channels = colourType == kColourTypeRgba ? 4 : colourType == kColourTypeRgb ? 3 : 0;
    return bitDepth == 8 && header.channels != 0 && plain && header.width > 0 && header.height > 0 &&
           header.width <= kMaxSide && header.height <= kMaxSide &&
           uint64_t{header.width} * header.height <= kMaxPixels;
}

// The zlib stream of the picture's data chunks, which must follow each other; empty when the
// file holds anything this reader leaves to the general decoder, or is cut or damaged.
std::vector<uint8_t> pixelStream(const uint8_t* data, size_t size, Header& header) {
    std::vector<uint8_t> stream;
    size_t at = kSignature.size();
    bool inData = false;
    bool dataEnded = false;
    bool first = true;
    while (at < size) {
        Chunk chunk{};
        if (!takeChunk(data, size, at, chunk)) return {};
        if (first) {
            if (!readHeader(chunk, header)) return {};
            first = false;
            continue;
        }
        if (chunk.is("IEND")) break;
        if (chunk.is("IDAT")) {
            if (dataEnded || !chunk.crcMatches()) return {};
            stream.insert(stream.end(), chunk.data, chunk.data + chunk.length);
            inData = true;
            continue;
        }
        dataEnded = inData;
        // A transparent colour, or a critical chunk other than a suggested palette, is the
        // general decoder's business.
        if (chunk.is("tRNS")) return {};
        if (chunk.critical() && !(chunk.is("PLTE") && chunk.crcMatches())) return {};
    }
    return stream;
}

// The Paeth predictor without branches (its choice is data-dependent and mispredicted often):
// the left byte, unless the one above is nearer, unless the upper left one is nearer still.
inline uint8_t paeth(int left, int above, int upperLeft) {
    const int fromLeft = std::abs(above - upperLeft);
    const int fromAbove = std::abs(left - upperLeft);
    const int fromUpperLeft = std::abs(left + above - 2 * upperLeft);
    const int nearer = fromAbove < fromLeft ? above : left;
    const int nearest = fromUpperLeft < std::min(fromLeft, fromAbove) ? upperLeft : nearer;
    return static_cast<uint8_t>(nearest);
}

// out = in + above, bytewise. Done in blocks through local copies, so that the compiler adds
// sixteen bytes at once although `in` may overlap `out` (each block is read before written).
void addAbove(const uint8_t* in, uint8_t* out, const uint8_t* above, size_t bytes) {
    constexpr size_t kBlock = 16;
    size_t i = 0;
    for (; i + kBlock <= bytes; i += kBlock) {
        uint8_t sum[kBlock];
        uint8_t add[kBlock];
        std::memcpy(sum, in + i, kBlock);
        std::memcpy(add, above + i, kBlock);
        for (size_t j = 0; j < kBlock; ++j) sum[j] = static_cast<uint8_t>(sum[j] + add[j]);
        std::memcpy(out + i, sum, kBlock);
    }
    for (; i < bytes; ++i) out[i] = static_cast<uint8_t>(in[i] + above[i]);
}

#if defined(__SSE2__)
// The Paeth filter of an RGBA row. The prediction of each byte needs the byte just unfiltered
// to its left, so a row cannot be done in parallel; but the four channels of a pixel can, one
// pixel at a time in 16-bit lanes.
void unpaethRgba(const uint8_t* in, uint8_t* out, const uint8_t* previous, size_t bytes) {
    const __m128i zero = _mm_setzero_si128();
    const auto lanes = [&](const uint8_t* pixel) {
        uint32_t bytes4 = 0;
        std::memcpy(&bytes4, pixel, 4);
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(bytes4)), zero);
    };
    const auto distance = [&](__m128i value) { return _mm_max_epi16(value, _mm_sub_epi16(zero, value)); };
    const auto choose = [](__m128i mask, __m128i ifSet, __m128i otherwise) {
        return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
    };
    __m128i left = zero;
    __m128i upperLeft = zero;
    for (size_t i = 0; i + 4 <= bytes; i += 4) {
        const __m128i above = lanes(previous + i);
        const __m128i fromLeft = distance(_mm_sub_epi16(above, upperLeft));
        const __m128i fromAbove = distance(_mm_sub_epi16(left, upperLeft));
        const __m128i fromUpperLeft =
            distance(_mm_sub_epi16(_mm_add_epi16(left, above), _mm_add_epi16(upperLeft, upperLeft)));
        const __m128i nearer = choose(_mm_cmplt_epi16(fromAbove, fromLeft), above, left);
        const __m128i nearest =
            choose(_mm_cmplt_epi16(fromUpperLeft, _mm_min_epi16(fromLeft, fromAbove)), upperLeft, nearer);
        left = _mm_and_si128(_mm_add_epi16(lanes(in + i), nearest), _mm_set1_epi16(0xFF));
        upperLeft = above;
        const uint32_t pixel = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(left, left)));
        std::memcpy(out + i, &pixel, 4);
    }
}
#endif

// Undoes one row's filter into out. `in` may be `out` or lie ahead of it (rows are unfiltered
// in place, each moved back over the filter bytes before it), as every byte is read before it
// is overwritten. `previous` is the row above, already unfiltered, or nullptr on the first row
// (a row of zeros).
template <int kBytesPerPixel>
bool unfilterRow(uint8_t filter, const uint8_t* in, uint8_t* out, const uint8_t* previous, size_t bytes) {
    constexpr size_t bpp = kBytesPerPixel;
    if (previous == nullptr) {
        if (filter == kUp) filter = kNone;
        if (filter == kPaeth) filter = kSub;  // with nothing above, Paeth predicts the left byte
    }
    switch (filter) {
    case kNone:
        std::memmove(out, in, bytes);
        return true;
    case kSub:
        for (size_t i = 0; i < std::min(bpp, bytes); ++i) out[i] = in[i];
        for (size_t i = bpp; i < bytes; ++i) out[i] = static_cast<uint8_t>(in[i] + out[i - bpp]);
        return true;
    case kUp:
        addAbove(in, out, previous, bytes);
        return true;
    case kAverage:
        for (size_t i = 0; i < std::min(bpp, bytes); ++i) {
            out[i] = static_cast<uint8_t>(in[i] + (previous != nullptr ? previous[i] >> 1 : 0));
        }
        for (size_t i = bpp; i < bytes; ++i) {
            const int above = previous != nullptr ? previous[i] : 0;
            out[i] = static_cast<uint8_t>(in[i] + ((out[i - bpp] + above) >> 1));
        }
        return true;
    case kPaeth:
#if defined(__SSE2__)
        if constexpr (bpp == 4) {
            unpaethRgba(in, out, previous, bytes);
            return true;
        }
#endif
        for (size_t i = 0; i < std::min(bpp, bytes); ++i) out[i] = static_cast<uint8_t>(in[i] + previous[i]);
        for (size_t i = bpp; i < bytes; ++i) {
            out[i] = static_cast<uint8_t>(in[i] + paeth(out[i - bpp], previous[i], previous[i - bpp]));
        }
        return true;
    default:
        return false;
    }
}

struct DecompressorFree {
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

struct SdlFree {
    void operator()(uint8_t* bytes) const { SDL_free(bytes); }
};
using Bytes = std::unique_ptr<uint8_t[], SdlFree>;

size_t rowBytesOf(const Header& header) { return size_t{header.width} * static_cast<size_t>(header.channels); }

// The rows, each led by its filter byte, as the header promises them: exactly that many bytes,
// or the general decoder decides what to make of the stream.
Bytes inflateRows(const std::vector<uint8_t>& stream, const Header& header) {
    const size_t bytes = size_t{header.height} * (rowBytesOf(header) + 1);
    Bytes rows(static_cast<uint8_t*>(SDL_malloc(bytes)));
    const std::unique_ptr<libdeflate_decompressor, DecompressorFree> decompressor(libdeflate_alloc_decompressor());
    if (rows == nullptr || decompressor == nullptr ||
        libdeflate_zlib_decompress(decompressor.get(), stream.data(), stream.size(), rows.get(), bytes, nullptr) !=
            LIBDEFLATE_SUCCESS) {
        return nullptr;
    }
    return rows;
}

// Unfilters the rows in place, each moved back over the filter bytes before it, so that they
// end up packed as pixels one row after another.
template <int kBytesPerPixel>
bool unfilterInPlace(uint8_t* rows, const Header& header) {
    const size_t rowBytes = rowBytesOf(header);
    const uint8_t* previous = nullptr;
    for (size_t y = 0; y < header.height; ++y) {
        const uint8_t* filtered = rows + y * (rowBytes + 1);
        uint8_t* row = rows + y * rowBytes;
        if (!unfilterRow<kBytesPerPixel>(filtered[0], filtered + 1, row, previous, rowBytes)) return false;
        previous = row;
    }
    return true;
}

// RGBA rows become the surface's pixels where they lie: one picture-sized block of memory,
// not two, since every fresh page costs a fault.
SDL_Surface* rgbaSurface(Bytes rows, const Header& header) {
    if (!unfilterInPlace<4>(rows.get(), header)) return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rows.get(), static_cast<int>(header.width), static_cast<int>(header.height),
                                           32, static_cast<int>(rowBytesOf(header)), SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) return nullptr;
    // The surface owns the pixels from here on: without the preallocated flag, freeing the
    // surface frees them with SDL_free, which allocated them.
    surface->flags &= ~static_cast<Uint32>(SDL_PREALLOC);
    rows.release();
    return surface;
}

// RGB rows are unfiltered in place, then widened into a new surface with an opaque alpha.
SDL_Surface* rgbSurface(Bytes rows, const Header& header) {
    if (!unfilterInPlace<3>(rows.get(), header)) return nullptr;
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(header.width),
                                                      static_cast<int>(header.height), 32, SDL_PIXELFORMAT_RGBA32));
    if (surface == nullptr) return nullptr;
    const uint8_t* pixel = rows.get();
    for (uint32_t y = 0; y < header.height; ++y) {
        uint8_t* target = static_cast<uint8_t*>(surface->pixels) + y * static_cast<size_t>(surface->pitch);
        for (uint32_t x = 0; x < header.width; ++x, pixel += 3) {
            std::memcpy(target + 4 * x, pixel, 3);
            target[4 * x + 3] = 0xFF;
        }
    }
    return surface.release();
}

}  // namespace

bool pngIsWhole(const uint8_t* data, size_t size) {
    size_t at = kSignature.size();
    bool pictureData = false;
    while (at < size) {
        Chunk chunk{};
        if (!takeChunk(data, size, at, chunk)) return false;
        if (chunk.is("IEND")) return true;
        pictureData = pictureData || chunk.is("IDAT");
    }
    return pictureData;
}

SDL_Surface* decodeCommonPng(const uint8_t* data, size_t size) {
    if (data == nullptr || size < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), data)) {
        return nullptr;
    }
    Header header;
    const std::vector<uint8_t> stream = pixelStream(data, size, header);
    if (stream.empty()) return nullptr;
    Bytes rows = inflateRows(stream, header);
    if (rows == nullptr) return nullptr;
    return header.channels == 4 ? rgbaSurface(std::move(rows), header) : rgbSurface(std::move(rows), header);
}

}  // namespace engine
