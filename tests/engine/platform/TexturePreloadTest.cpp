#include "engine/platform/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/HeadlessFixture.h"

namespace vornik::test {
namespace {

using engine::TextureCache;

class TexturePreloadTest : public HeadlessTest {
protected:
    std::string path(const std::string& name) const { return environment().dataDir() + name; }

    /// A PNG of one colour, width x height, written to the data folder.
    std::string png(const std::string& name, int width, int height, uint8_t red) const {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, red, 2, 3, 255));
        EXPECT_EQ(IMG_SavePNG(surface, path(name).c_str()), 0);
        SDL_FreeSurface(surface);
        return path(name);
    }

    static uint8_t redOf(engine::Texture2D* texture) {
        return static_cast<const uint8_t*>(texture->getSurface()->pixels)[0];
    }
};

// Preloaded or not, asking for a file gives its pictures once, cached: a preload that is still
// running is waited for, and one that failed leaves the file to be read as it would be.
TEST_F(TexturePreloadTest, APreloadedFileComesOutAsItWouldHaveWithoutThePreload) {
    auto* cache = TextureCache::getInstance();
    const std::string large = png("large.png", 640, 1136, 90);
    const std::string small = png("small.png", 8, 8, 40);
    const std::string broken = path("broken.png");
    std::ofstream(broken) << "not a picture";
    cache->preload({large, small, broken, path("missing.png")});

    engine::Texture2D* first = cache->addImage(large);  // asked for at once: most likely still decoding
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 640);
    EXPECT_EQ(first->getPixelsHigh(), 1136);
    EXPECT_EQ(redOf(first), 90);
    EXPECT_EQ(cache->addImage(large), first);
    engine::Texture2D* second = cache->addImage(small);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(redOf(second), 40);
    EXPECT_EQ(cache->addImage(broken), nullptr);
    EXPECT_EQ(cache->addImage(path("missing.png")), nullptr);

    // A preload of what is cached already is passed over.
    cache->preload({large});
    EXPECT_EQ(cache->addImage(large), first);
}

// Preloads nobody asked for are waited for when the textures go, and the files read afresh.
TEST_F(TexturePreloadTest, ReleasingEveryTextureWaitsForPreloadsStillRunning) {
    auto* cache = TextureCache::getInstance();
    const std::string picture = png("picture.png", 640, 1136, 70);
    cache->preload({picture});
    cache->removeAllTextures();
    png("picture.png", 640, 1136, 20);  // the file changes after the preload was dropped
    engine::Texture2D* texture = cache->addImage(picture);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(redOf(texture), 20);
}

}  // namespace
}  // namespace vornik::test
