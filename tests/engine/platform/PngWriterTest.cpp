#include "engine/platform/PngWriter.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/Sdl.h"
#include "engine/platform/TempDirectory.h"

namespace vornik::test {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

/// A surface of the format filled with seeded noise: every byte value, alpha included, and
/// rows that do not compress, so the whole output buffer is needed.
SurfacePtr noise(int width, int height, uint32_t format) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, SDL_BITSPERPIXEL(format), format));
    std::mt19937 random(static_cast<uint32_t>(width * 7919 + height));
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    for (int i = 0; i < surface->pitch * height; ++i) pixels[i] = static_cast<uint8_t>(random());
    return surface;
}

/// The surface's pixels as tightly packed RGBA bytes, row after row.
std::vector<uint8_t> rgbaBytes(SDL_Surface* surface) {
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    std::vector<uint8_t> bytes;
    const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * rgba->pitch;
        bytes.insert(bytes.end(), row, row + static_cast<size_t>(rgba->w) * 4);
    }
    return bytes;
}

class PngWriterTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine::initSdl(false)); }
    TempDirectory dir_;
};

TEST_F(PngWriterTest, ADecoderReadsBackEveryPixelAndItsAlpha) {
    struct Case {
        int width;
        int height;
        uint32_t format;
    };
    // One pixel, an odd width whose rows are padded in memory, a frame of the design size,
    // and a format without alpha that is converted first.
    for (const Case& c : {Case{1, 1, SDL_PIXELFORMAT_RGBA32}, Case{37, 23, SDL_PIXELFORMAT_RGBA32},
                          Case{640, 1136, SDL_PIXELFORMAT_RGBA32}, Case{19, 5, SDL_PIXELFORMAT_RGB24}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + SDL_GetPixelFormatName(c.format));
        const SurfacePtr source = noise(c.width, c.height, c.format);
        const std::string path = dir_ / "shot";
        ASSERT_TRUE(engine::writePng(source.get(), path));
        const SurfacePtr decoded(IMG_Load(path.c_str()));
        ASSERT_NE(decoded, nullptr) << IMG_GetError();
        ASSERT_EQ(decoded->w, c.width);
        ASSERT_EQ(decoded->h, c.height);
        EXPECT_TRUE(rgbaBytes(decoded.get()) == rgbaBytes(source.get()));
    }
}

TEST_F(PngWriterTest, NothingToWriteOrNowhereToWriteItIsAFailure) {
    EXPECT_FALSE(engine::writePng(nullptr, dir_ / "none"));
    const SurfacePtr source = noise(4, 4, SDL_PIXELFORMAT_RGBA32);
    const std::string unreachable = dir_ / "missing/folder/shot.png";
    EXPECT_FALSE(engine::writePng(source.get(), unreachable));
    EXPECT_FALSE(std::filesystem::exists(unreachable));
}

}  // namespace
}  // namespace vornik::test
