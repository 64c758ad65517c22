#include "engine/platform/Image.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "scene/WidgetFixture.h"

namespace vornik::test {
namespace {

using engine::Image;

enum class Format { Png, Jpeg };

/// The bytes of a picture of one colour as SDL_image encodes it.
std::vector<uint8_t> encoded(int width, int height, Format format) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 90, 120, 150, 255));
    const std::string path = testFile(format == Format::Png ? "encoded.png" : "encoded.jpg");
    const int saved = format == Format::Png ? IMG_SavePNG(surface, path.c_str()) : IMG_SaveJPG(surface, path.c_str(), 90);
    SDL_FreeSurface(surface);
    EXPECT_EQ(saved, 0) << IMG_GetError();
    return engine::FileUtils::getInstance()->getDataFromFile(path);
}

void putBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (8 * (width - 1 - i)));
}

/// A real PNG whose header is made to declare another size (the data stays small).
std::vector<uint8_t> pngDeclaring(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes = encoded(4, 4, Format::Png);
    putBigEndian(bytes, 16, width, 4);
    putBigEndian(bytes, 20, height, 4);
    return bytes;
}

/// Where the chunk of the type starts in a PNG (its length field).
size_t pngChunkAt(const std::vector<uint8_t>& bytes, const char* type) {
    const auto found = std::search(bytes.begin(), bytes.end(), type, type + 4);
    EXPECT_NE(found, bytes.end()) << type;
    return static_cast<size_t>(found - bytes.begin()) - 4;
}

/// A real PNG whose chunk of the type says it holds `extra` bytes more than it does.
std::vector<uint8_t> pngWithLongerChunk(const char* type, uint32_t extra) {
    std::vector<uint8_t> bytes = encoded(60, 60, Format::Png);
    const size_t at = pngChunkAt(bytes, type);
    const uint32_t length = static_cast<uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3];
    putBigEndian(bytes, at, length + extra, 4);
    return bytes;
}

/// A real PNG that ends right after its picture data, without the closing IEND chunk.
std::vector<uint8_t> pngWithoutEnd() {
    std::vector<uint8_t> bytes = encoded(60, 60, Format::Png);
    bytes.resize(pngChunkAt(bytes, "IEND"));
    return bytes;
}

/// A real PNG cut just before its picture data, with a comment chunk after the header.
std::vector<uint8_t> pngEndingBeforeItsPictureData() {
    std::vector<uint8_t> bytes = encoded(60, 60, Format::Png);
    bytes.resize(pngChunkAt(bytes, "IDAT"));
    const std::vector<uint8_t> comment = {0, 0, 0, 3, 't', 'E', 'X', 't', 'a', 0, 'b'};
    bytes.insert(bytes.end(), comment.begin(), comment.end());
    const uLong crc = crc32(0L, comment.data() + 4, 7);
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<uint8_t>(crc >> shift));
    return bytes;
}

/// A JPEG start: SOI, a JFIF segment, fill bytes, Huffman tables, then a progressive frame.
std::vector<uint8_t> jpegHeaderDeclaring(uint16_t width, uint16_t height) {
    std::vector<uint8_t> bytes = {0xFF, 0xD8,                                                     // SOI
                                  0xFF, 0xE0, 0x00, 0x07, 'J', 'F', 'I', 'F', 0x00,               // APP0
                                  0xFF, 0xFF, 0xC4, 0x00, 0x03, 0x00,                             // fill, DHT
                                  0xFF, 0xC2, 0x00, 0x0B, 0x08, 0, 0, 0, 0, 0x01, 0x01, 0x11, 0x00};  // SOF2
    putBigEndian(bytes, 22, height, 2);
    putBigEndian(bytes, 24, width, 2);
    return bytes;
}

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
    SDL_FillRect(surface, &corner, SDL_MapRGBA(surface->format, 250, 0, 0, 0));

    const std::string path = testFile("cached_answer");
    std::remove(path.c_str());
    ASSERT_TRUE(original->saveToFile(path));
    Image* loaded = Image::create();
    ASSERT_TRUE(loaded->initWithImageFile(path));
    EXPECT_EQ(loaded->getWidth(), 7);
    EXPECT_EQ(loaded->getHeight(), 5);
    EXPECT_EQ(pixelAt(*loaded, 6, 4), (engine::Color4B{10, 20, 30, 128}));
    EXPECT_EQ(pixelAt(*loaded, 1, 1).a, 0);
}

TEST_F(ImageTest, UndecodableInputIsRefused) {
    const uint8_t garbage[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    Image* image = Image::create();
    EXPECT_FALSE(image->initWithImageData(garbage, sizeof garbage));
    EXPECT_FALSE(image->initWithImageData(nullptr, 0));
    EXPECT_FALSE(image->initWithImageFile(testFile("missing.png")));
    const std::vector<uint8_t> cut = pngEndingBeforeItsPictureData();  // SDL_image would wait for ever
    EXPECT_FALSE(image->initWithImageData(cut.data(), cut.size()));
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
    EXPECT_EQ(cache->addImage(path), byName);
    EXPECT_EQ(cache->getTextureForKey(path), byName);

    Image* image = Image::create();
    ASSERT_TRUE(image->initWithImageFile(path));
    engine::Texture2D* download = cache->addImage(image, "https://example.com/a.png");
    EXPECT_EQ(cache->getTextureForKey("https://example.com/a.png"), download);
    EXPECT_EQ(image->getSurface(), nullptr);  // the texture took the pixels rather than a copy
    engine::Sprite* sprite = engine::Sprite::createWithTexture(download);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), engine::Size(4, 4));
    EXPECT_EQ(sprite->getFileName(), "");
    cache->removeTextureForKey("https://example.com/a.png");
    EXPECT_EQ(cache->getTextureForKey("https://example.com/a.png"), nullptr);
    engine::FileUtils::getInstance()->clearSearchPaths();
}

TEST_F(ImageTest, HeadersGiveTheDeclaredSizeWithoutDecoding) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool readable;
        uint32_t width, height;
    };
    std::vector<uint8_t> cutPng = encoded(5, 3, Format::Png);
    cutPng.resize(23);
    std::vector<uint8_t> scanFirst = jpegHeaderDeclaring(10, 10);
    scanFirst[18] = 0xDA;  // a scan before any frame header
    std::vector<uint8_t> cutJpeg = jpegHeaderDeclaring(10, 10);
    cutJpeg.resize(24);
    const Case cases[] = {
        {"an encoded PNG", encoded(5, 3, Format::Png), true, 5, 3},
        {"an encoded JPEG", encoded(6, 2, Format::Jpeg), true, 6, 2},
        {"a PNG declaring 20000 x 20000", pngDeclaring(20000, 20000), true, 20000, 20000},
        {"a JPEG frame after fill bytes and tables", jpegHeaderDeclaring(700, 65535), true, 700, 65535},
        {"a PNG cut inside its header", cutPng, false, 0, 0},
        {"a PNG declaring no width", pngDeclaring(0, 10), false, 0, 0},
        {"a JPEG frame of height 0", jpegHeaderDeclaring(10, 0), false, 0, 0},
        {"a JPEG scan before its frame", scanFirst, false, 0, 0},
        {"a JPEG cut inside its frame header", cutJpeg, false, 0, 0},
        {"a GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}, false, 0, 0},
        {"nothing", {}, false, 0, 0},
    };
    for (const Case& c : cases) {
        Image::DeclaredSize declared{7, 7};
        EXPECT_EQ(Image::readDeclaredSize(c.bytes.data(), c.bytes.size(), declared), c.readable) << c.what;
        EXPECT_EQ(declared.width, c.width) << c.what;
        EXPECT_EQ(declared.height, c.height) << c.what;
    }
}

TEST_F(ImageTest, DownloadedPicturesTooLargeOrWithChunksPastTheirEndAreRefusedBeforeDecoding) {
    constexpr int kLimit = Image::kMaxDownloadedSide;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int width;  // 0: refused
        int height;
    };
    const Case cases[] = {
        {"a PNG of the limit's width", encoded(kLimit, 1, Format::Png), kLimit, 1},
        {"a PNG of the limit's height", encoded(1, kLimit, Format::Png), 1, kLimit},
        {"a JPEG", encoded(32, 16, Format::Jpeg), 32, 16},
        {"a PNG one pixel too wide", encoded(kLimit + 1, 1, Format::Png), 0, 0},
        {"a PNG one pixel too tall", encoded(1, kLimit + 1, Format::Png), 0, 0},
        {"a small PNG declaring 20000 x 20000", pngDeclaring(20000, 20000), 0, 0},
        {"a PNG declaring more than 2^31 pixels wide", pngDeclaring(0x80000000u, 1), 0, 0},
        {"a JPEG declaring 5000 x 10", jpegHeaderDeclaring(5000, 10), 0, 0},
        {"a BMP, whose size is not checked", {'B', 'M', 0, 0, 0, 0}, 0, 0},
        {"a small PNG whose altered header fails its checksum", pngDeclaring(3, 3), 0, 0},
        // A cut or forged chunk length: libpng would read on past the end for seconds.
        {"a PNG whose picture data says it runs 250 kB past the end", pngWithLongerChunk("IDAT", 250000), 0, 0},
        {"a PNG whose closing chunk says it runs past the end", pngWithLongerChunk("IEND", 1), 0, 0},
        {"a PNG that ends after its picture data", pngWithoutEnd(), 60, 60},
        // libpng would wait for the picture data for ever.
        {"a PNG that ends before its picture data", pngEndingBeforeItsPictureData(), 0, 0},
    };
    for (const Case& c : cases) {
        const engine::RefPtr<Image> image = Image::decodeDownloaded(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(image ? image->getWidth() : 0, c.width) << c.what;
        EXPECT_EQ(image ? image->getHeight() : 0, c.height) << c.what;
        if (image) {
            EXPECT_EQ(image->getReferenceCount(), 1u) << c.what;  // not in the frame's pool
        }
    }
}

TEST_F(ImageTest, TexturesThatNoSceneUsesAreKeptWithinTheBudgetAndReleasedBeyondIt) {
    // Two pictures that are each a little over half the budget: both cannot be kept.
    constexpr int kWide = 2048;
    constexpr int kHigh = static_cast<int>(engine::TextureCache::kUnusedBudgetBytes / (2 * kWide * 4)) + 1;
    const std::string shown = writeSolidPng("shown.png", 8, 8, engine::Color4B::WHITE);
    const std::string small = writeSolidPng("small.png", 8, 8, engine::Color4B::BLACK);
    const std::string older = writeSolidPng("older.png", kWide, kHigh, engine::Color4B::WHITE);
    const std::string newer = writeSolidPng("newer.png", kWide, kHigh, engine::Color4B::BLACK);
    auto* cache = engine::TextureCache::getInstance();
    auto* director = engine::Director::getInstance();
    scene->addChild(engine::Sprite::create(shown));
    const auto visit = [&](const std::string& picture) {
        engine::Scene* above = engine::Scene::create();
        above->addChild(engine::Sprite::create(picture));
        director->pushScene(above);
        advanceFrames(1);
        director->popScene();
        advanceFrames(1);
    };

    // A small picture no scene shows any more survives the scene change and is not loaded again.
    visit(small);
    engine::Texture2D* smallTexture = cache->getTextureForKey(small);
    ASSERT_NE(smallTexture, nullptr);
    EXPECT_EQ(engine::Sprite::create(small)->getTexture(), smallTexture);
    advanceFrames(1);  // the frame's pool lets that sprite go, so no scene shows the picture

    // Two large ones later, the least recently shown beyond the budget go: the older large
    // picture and, older still, the small one. The scene below keeps what it shows.
    visit(older);
    ASSERT_NE(cache->getTextureForKey(older), nullptr);
    visit(newer);
    EXPECT_NE(cache->getTextureForKey(newer), nullptr);
    EXPECT_EQ(cache->getTextureForKey(older), nullptr);
    EXPECT_EQ(cache->getTextureForKey(small), nullptr);
    EXPECT_NE(cache->getTextureForKey(shown), nullptr);

    // A released picture asked for again is simply loaded again.
    engine::Sprite* again = engine::Sprite::create(older);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getContentSize(), engine::Size(kWide, kHigh));
    EXPECT_EQ(cache->getTextureForKey(older), again->getTexture());
}

}  // namespace
}  // namespace vornik::test
