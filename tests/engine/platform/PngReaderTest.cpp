#include "engine/platform/PngReader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/AutoreleasePool.h"
#include "engine/platform/Image.h"
#include "engine/platform/Sdl.h"

namespace vornik::test {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

constexpr uint8_t kRgb = 2;
constexpr uint8_t kRgba = 6;
/// A filter per row chosen by the row's number, every kind in turn.
constexpr int kEveryFilter = -1;

/// A picture's pixels as tightly packed RGBA bytes.
struct Pixels {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgba;
};

/// Seeded noise; RGB pictures are opaque. Runs of equal bytes are mixed in, so that the
/// filters' predictions are sometimes right. With `levels`, bytes take only that many values
/// two apart, which makes ties between the Paeth predictor's candidates common.
Pixels noise(uint32_t width, uint32_t height, uint8_t colourType, int levels = 0) {
    Pixels pixels{width, height, std::vector<uint8_t>(size_t{width} * height * 4)};
    std::mt19937 random(width * 131 + height * 7 + colourType + static_cast<uint32_t>(levels));
    const auto value = [&] { return static_cast<uint8_t>(levels > 0 ? random() % levels * 2 : random()); };
    for (size_t i = 0; i < pixels.rgba.size(); ++i) {
        pixels.rgba[i] = random() % 4 == 0 && i >= 4 ? pixels.rgba[i - 4] : value();
        if (colourType == kRgb && i % 4 == 3) pixels.rgba[i] = 0xFF;
    }
    return pixels;
}

void putBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

void appendChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    putBigEndian32(png, static_cast<uint32_t>(data.size()));
    const size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    putBigEndian32(png, static_cast<uint32_t>(crc32(0, png.data() + typeAt, static_cast<uInt>(data.size() + 4))));
}

uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

/// The rows filtered as an encoder does, written straight from the filter definitions.
std::vector<uint8_t> filteredRows(const Pixels& pixels, uint8_t colourType, int filter) {
    const size_t channels = colourType == kRgba ? 4 : 3;
    const size_t rowBytes = pixels.width * channels;
    std::vector<uint8_t> raw;
    for (uint32_t y = 0; y < pixels.height; ++y) {
        for (uint32_t x = 0; x < pixels.width; ++x) {
            const uint8_t* pixel = &pixels.rgba[(size_t{y} * pixels.width + x) * 4];
            raw.insert(raw.end(), pixel, pixel + channels);
        }
    }
    std::vector<uint8_t> rows;
    for (uint32_t y = 0; y < pixels.height; ++y) {
        const int kind = filter == kEveryFilter ? static_cast<int>(y % 5) : filter;
        rows.push_back(static_cast<uint8_t>(kind));
        const auto at = [&](int64_t row, int64_t i) -> int {
            return row < 0 || i < 0 ? 0 : raw[static_cast<size_t>(row) * rowBytes + static_cast<size_t>(i)];
        };
        for (size_t i = 0; i < rowBytes; ++i) {
            const int64_t left = static_cast<int64_t>(i) - static_cast<int64_t>(channels);
            const int x = at(y, static_cast<int64_t>(i));
            const int a = at(y, left), b = at(int64_t{y} - 1, static_cast<int64_t>(i)), c = at(int64_t{y} - 1, left);
            const int predicted = kind == 1 ? a : kind == 2 ? b : kind == 3 ? (a + b) / 2 : kind == 4 ? paeth(a, b, c) : 0;
            rows.push_back(static_cast<uint8_t>(x - predicted));
        }
    }
    return rows;
}

std::vector<uint8_t> compressed(const std::vector<uint8_t>& bytes) {
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<uint8_t> out(size);
    EXPECT_EQ(compress(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size())), Z_OK);
    out.resize(size);
    return out;
}

/// How a test PNG is put together; by default a plain, correct one.
struct Layout {
    int filter = kEveryFilter;
    uint8_t bitDepth = 8;
    uint8_t interlace = 0;
    /// Pixel data split into this many IDAT chunks.
    int dataChunks = 1;
    /// An ancillary chunk between the data chunks (which must follow each other).
    bool chunkBetweenData = false;
    bool transparentColour = false;
    bool end = true;
};

std::vector<uint8_t> png(const Pixels& pixels, uint8_t colourType, const Layout& layout = {},
                         std::vector<uint8_t> rows = {}) {
    if (rows.empty()) rows = filteredRows(pixels, colourType, layout.filter);
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    putBigEndian32(header, pixels.width);
    putBigEndian32(header, pixels.height);
    header.insert(header.end(), {layout.bitDepth, colourType, 0, 0, layout.interlace});
    appendChunk(file, "IHDR", header);
    appendChunk(file, "gAMA", {0, 0, 0xB1, 0x8F});
    if (layout.transparentColour) appendChunk(file, "tRNS", {0, 1, 0, 2, 0, 3});
    const std::vector<uint8_t> stream = compressed(rows);
    const size_t piece = stream.size() / static_cast<size_t>(layout.dataChunks) + 1;
    for (size_t at = 0; at < stream.size(); at += piece) {
        if (at > 0 && layout.chunkBetweenData) appendChunk(file, "tEXt", {'a', 0, 'b'});
        appendChunk(file, "IDAT", {stream.begin() + static_cast<std::ptrdiff_t>(at),
                                   stream.begin() + static_cast<std::ptrdiff_t>(std::min(stream.size(), at + piece))});
    }
    if (layout.end) appendChunk(file, "IEND", {});
    return file;
}

std::vector<uint8_t> bytesOf(const SDL_Surface& surface) {
    std::vector<uint8_t> bytes;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = static_cast<const uint8_t*>(surface.pixels) + static_cast<size_t>(y) * surface.pitch;
        bytes.insert(bytes.end(), row, row + static_cast<size_t>(surface.w) * 4);
    }
    return bytes;
}

/// The general decoder's reading of the bytes, as RGBA.
SurfacePtr decodedBySdlImage(const std::vector<uint8_t>& file) {
    SurfacePtr decoded(IMG_Load_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1));
    if (decoded == nullptr) return nullptr;
    return SurfacePtr(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

class PngReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine::initSdl(false)); }
    void TearDown() override { engine::AutoreleasePool::getInstance().clear(); }
};

TEST_F(PngReaderTest, EveryFilterOfRgbAndRgbaRowsGivesThePixelsBack) {
    struct Case {
        uint32_t width, height;
        uint8_t colourType;
        int filter;
        int levels = 0;
    };
    std::vector<Case> cases;
    for (uint8_t colourType : {kRgb, kRgba}) {
        for (int filter : {0, 1, 2, 3, 4, kEveryFilter}) {
            cases.push_back({37, 9, colourType, filter});     // rows of an odd length, not a multiple of 16
            cases.push_back({1, 6, colourType, filter});      // rows of one pixel: every byte is a row's first
            cases.push_back({37, 9, colourType, filter, 3});  // few values: predictions tie often
        }
        cases.push_back({640, 40, colourType, kEveryFilter});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " colour type " << int{c.colourType}
                                          << " filter " << c.filter << " levels " << c.levels);
        const Pixels pixels = noise(c.width, c.height, c.colourType, c.levels);
        const std::vector<uint8_t> file = png(pixels, c.colourType, {.filter = c.filter});
        SurfacePtr surface(engine::decodeCommonPng(file.data(), file.size()));
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_RGBA32);
        EXPECT_EQ(bytesOf(*surface), pixels.rgba);
        SurfacePtr reference = decodedBySdlImage(file);
        ASSERT_NE(reference, nullptr) << IMG_GetError();
        EXPECT_EQ(bytesOf(*reference), pixels.rgba);
    }
}

TEST_F(PngReaderTest, DataInSeveralChunksAndAFileWithoutItsEndStillDecode) {
    const Pixels pixels = noise(50, 20, kRgba);
    for (const Layout& layout : {Layout{.dataChunks = 4}, Layout{.end = false}}) {
        const std::vector<uint8_t> file = png(pixels, kRgba, layout);
        SurfacePtr surface(engine::decodeCommonPng(file.data(), file.size()));
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(bytesOf(*surface), pixels.rgba);
    }
}

// Other kinds of PNG, and damaged ones, are the general decoder's to read or refuse: the
// picture comes out as it always did, or not at all.
TEST_F(PngReaderTest, OtherKindsAndDamagedFilesAreLeftToTheGeneralDecoder) {
    const Pixels pixels = noise(30, 12, kRgba);
    const std::vector<uint8_t> rows = filteredRows(pixels, kRgba, kEveryFilter);
    std::vector<uint8_t> badFilter = rows;
    badFilter[(rows.size() / 12) * 3] = 5;
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    std::vector<Case> cases = {
        {"16 bits per channel", png(pixels, kRgba, {.bitDepth = 16})},
        {"interlaced", png(pixels, kRgba, {.interlace = 1})},
        {"a transparent colour", png(noise(30, 12, kRgb), kRgb, {.transparentColour = true})},
        {"another chunk between the data chunks", png(pixels, kRgba, {.dataChunks = 3, .chunkBetweenData = true})},
        {"a row with no such filter", png(pixels, kRgba, {}, badFilter)},
        {"a row short", png(pixels, kRgba, {}, std::vector<uint8_t>(rows.begin(), rows.end() - 1))},
        {"a row too many", png(pixels, kRgba, {}, [&] {
             std::vector<uint8_t> more = rows;
             more.insert(more.end(), rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(rows.size() / 12));
             return more;
         }())},
    };
    std::vector<uint8_t> badCrc = png(pixels, kRgba);
    badCrc[badCrc.size() - 12 - 1] ^= 1;  // the last byte of the data chunk's CRC
    cases.push_back({"a data chunk whose CRC is wrong", badCrc});
    std::vector<uint8_t> cut = png(pixels, kRgba);
    cut.resize(cut.size() - 20);
    cases.push_back({"a file cut inside its data", cut});
    std::vector<uint8_t> grey = png(pixels, kRgba);
    grey[8 + 8 + 9] = 0;  // colour type 0 in the header, and the header's CRC no longer matches
    cases.push_back({"a header whose CRC is wrong", grey});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfacePtr surface(engine::decodeCommonPng(c.file.data(), c.file.size()));
        EXPECT_EQ(surface, nullptr);
        // Through the image, such bytes come out as the general decoder makes them.
        engine::Image* image = engine::Image::create();
        SurfacePtr reference = decodedBySdlImage(c.file);
        ASSERT_EQ(image->initWithImageData(c.file.data(), c.file.size()), reference != nullptr);
        if (reference != nullptr) {
            EXPECT_EQ(bytesOf(*image->getSurface()), bytesOf(*reference));
        }
    }
}

// The pictures the game ships are what this reader is for: each decodes to the very pixels
// the general decoder gives.
TEST_F(PngReaderTest, TheBundledArtDecodesToTheGeneralDecodersPixels) {
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(VORNIK_TEST_ASSETS_DIR)) {
        if (entry.path().extension() != ".png") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().string());
        SurfacePtr surface(engine::decodeCommonPng(file.data(), file.size()));
        SurfacePtr reference = decodedBySdlImage(file);
        ASSERT_NE(surface, nullptr);
        ASSERT_NE(reference, nullptr);
        EXPECT_EQ(bytesOf(*surface), bytesOf(*reference));
        ++pictures;
    }
    EXPECT_GT(pictures, 100);
}

}  // namespace
}  // namespace vornik::test
