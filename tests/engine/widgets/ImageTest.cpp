/*
 * Checks the path of a picture from file to surface, texture and sprite: saving and loading back,
 * refusal of bad input, and the keys under which the texture cache finds its entries. The pictures
 * are small one-colour PNG files written by the tests themselves, and pixels are read straight
 * from the decoded surface.
 */
#include "engine/platform/Image.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "widgets/WidgetFixture.h"

namespace vornik::test {
namespace {

using engine::Image;

// Rows are found by pitch, in bytes, since a row may be padded beyond its pixels. The read takes
// 32 bits per pixel and has no bounds check, so the surface needs four bytes per pixel and x, y
// must lie inside it.
engine::Color4B pixelAt(const Image& image, int x, int y) {
    SDL_Surface* surface = image.getSurface();
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    engine::Color4B color;
    SDL_GetRGBA(reinterpret_cast<const uint32_t*>(row)[x], surface->format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

class ImageTest : public WidgetTest {};

TEST_F(ImageTest, SavedWithoutExtensionLoadsBackWithItsPixelsAndAlpha) {
    Image* original = Image::create();
    ASSERT_TRUE(original->initWithImageFile(writeSolidPng("half.png", 7, 5, engine::Color4B{10, 20, 30, 128})));
    SDL_Surface* surface = original->getSurface();
    SDL_Rect corner{0, 0, 2, 2};
    // A fill overwrites without blending, so these four pixels really get alpha 0.
    SDL_FillRect(surface, &corner, SDL_MapRGBA(surface->format, 250, 0, 0, 0));

    const std::string path = testFile("cached_answer");
    // Removes a file left by an earlier run, so the load below can only read what this save wrote.
    std::remove(path.c_str());
    ASSERT_TRUE(original->saveToFile(path));
    Image* loaded = Image::create();
    ASSERT_TRUE(loaded->initWithImageFile(path));
    EXPECT_EQ(loaded->getWidth(), 7);
    EXPECT_EQ(loaded->getHeight(), 5);
    // (6, 4) is the last pixel, outside the cleared corner; (1, 1) is inside it, and there only
    // the alpha is compared.
    EXPECT_EQ(pixelAt(*loaded, 6, 4), (engine::Color4B{10, 20, 30, 128}));
    EXPECT_EQ(pixelAt(*loaded, 1, 1).a, 0);
}

TEST_F(ImageTest, UndecodableInputIsRefused) {
    const uint8_t garbage[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    Image* image = Image::create();
    EXPECT_FALSE(image->initWithImageData(garbage, sizeof garbage));
    EXPECT_FALSE(image->initWithImageData(nullptr, 0));
    EXPECT_FALSE(image->initWithImageFile(testFile("missing.png")));
    // After the failed loads the image holds no picture, so saving reports failure too.
    EXPECT_FALSE(image->saveToFile(testFile("never_written")));
    EXPECT_EQ(engine::Sprite::create(testFile("missing.png")), nullptr);
    EXPECT_EQ(engine::Sprite::createWithTexture(nullptr), nullptr);
}

TEST_F(ImageTest, TextureCacheKeysFilesByFullPathAndDownloadsByKey) {
    const std::string path = writeSolidPng("keyed.png", 4, 4, engine::Color4B::WHITE);
    engine::FileUtils::getInstance()->addSearchPath(testFile(""));
    auto* cache = engine::TextureCache::getInstance();
    engine::Texture2D* byName = cache->addImage("keyed.png");
    ASSERT_NE(byName, nullptr);
    // The short name resolves through the search path to this full path, so both requests share
    // one texture.
    EXPECT_EQ(cache->addImage(path), byName);
    EXPECT_EQ(cache->getTextureForKey(path), byName);

    Image* image = Image::create();
    ASSERT_TRUE(image->initWithImageFile(path));
    engine::Texture2D* download = cache->addImage(image, "https://example.com/a.png");
    EXPECT_EQ(cache->getTextureForKey("https://example.com/a.png"), download);
    engine::Sprite* sprite = engine::Sprite::createWithTexture(download);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(4, 4));
    EXPECT_EQ(sprite->getFileName(), "");
    cache->removeTextureForKey("https://example.com/a.png");
    EXPECT_EQ(cache->getTextureForKey("https://example.com/a.png"), nullptr);
    // The search path belongs to a shared object and would otherwise still apply to later tests in
    // this process.
    engine::FileUtils::getInstance()->clearSearchPaths();
}

}  // namespace
}  // namespace vornik::test
