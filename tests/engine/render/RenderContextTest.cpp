#include "engine/render/RenderContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>

#include "engine/platform/Image.h"
#include "engine/platform/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "scene/WidgetFixture.h"

namespace vornik::test {
namespace {

using engine::Color4B;

const Color4B kBlue{0, 0, 200, 255};
const Color4B kRed{220, 0, 0, 255};

class RenderContextTest : public WidgetTest {
protected:
    /// A blue background with a red 80 x 40 sprite centred at (100, 1000): it spans
    /// (60..140, 980..1020).
    void addRedSpriteOnBlue() {
        scene->addChild(engine::LayerColor::create(kBlue));
        engine::Sprite* sprite = engine::Sprite::create(writeSolidPng("red.png", 80, 40, kRed));
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(100, 1000);
        scene->addChild(sprite);
    }
};

// Turns the design y into a surface row: with a height of 1136, y 1000 is row 135. The row is
// stepped by pitch, as rows may be padded, and the pixel is read as one 32-bit value, so the
// surface must have four bytes per pixel. The point must lie inside the image.
engine::Color4B pixelOf(const engine::Image& image, int x, int designY) {
    SDL_Surface* surface = image.getSurface();
    const int row = surface->h - 1 - designY;
    const auto* pixels = static_cast<const uint8_t*>(surface->pixels) + row * surface->pitch;
    Color4B color;
    SDL_GetRGBA(reinterpret_cast<const uint32_t*>(pixels)[x], surface->format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

/// The scene drawn into a fresh offscreen frame at the content scale, read back from its
/// screenshot.
engine::Image* drawnAtScale(engine::Node* scene, float scale, const std::string& name) {
    std::unique_ptr<engine::RenderContext> context(engine::RenderContext::createOffscreen(640, 1136));
    context->setContentScale(scale);
    context->beginFrame();
    context->drawTree(scene);
    context->endFrame();
    const std::string path = testFile(name);
    EXPECT_TRUE(context->saveScreenshot(path));
    engine::Image* image = engine::Image::create();
    EXPECT_TRUE(image->initWithImageFile(path));
    return image;
}

/// How many pixels of the area (pixels, origin bottom-left) are of the colour, and how many
/// are not, with the extent of those.
struct PixelCount {
    int like = 0;
    int unlike = 0;
    int minX = 1 << 20, minY = 1 << 20, maxX = -1, maxY = -1;
};

PixelCount countPixels(const engine::Image& image, const engine::Rect& area, const Color4B& color) {
    PixelCount count;
    for (int y = static_cast<int>(area.getMinY()); y < static_cast<int>(area.getMaxY()); ++y) {
        for (int x = static_cast<int>(area.getMinX()); x < static_cast<int>(area.getMaxX()); ++x) {
            if (pixelOf(image, x, y) == color) {
                ++count.like;
                continue;
            }
            ++count.unlike;
            count.minX = std::min(count.minX, x);
            count.maxX = std::max(count.maxX, x);
            count.minY = std::min(count.minY, y);
            count.maxY = std::max(count.maxY, y);
        }
    }
    return count;
}

engine::Rect scaled(const engine::Rect& rect, float scale) {
    return engine::Rect(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale);
}

TEST_F(RenderContextTest, ScreenshotShowsLayerSpriteAndJapaneseLabel) {
    const Color4B blue = kBlue;
    const Color4B red = kRed;
    addRedSpriteOnBlue();
    engine::Label* label = engine::Label::createWithTTF("こんにちは世界", VORNIK_DEFAULT_FONT, 40);
    label->setPosition(320, 300);
    scene->addChild(label);

    const auto context = render();
    const std::string path = testFile("frame_shot");
    ASSERT_TRUE(context->saveScreenshot(path));
    engine::Image* shot = engine::Image::create();
    ASSERT_TRUE(shot->initWithImageFile(path));
    ASSERT_EQ(shot->getWidth(), 640);
    ASSERT_EQ(shot->getHeight(), 1136);

    EXPECT_EQ(pixelOf(*shot, 600, 50), blue);
    EXPECT_EQ(pixelOf(*shot, 100, 1000), red);
    EXPECT_EQ(pixelOf(*shot, 139, 1019), red);
    EXPECT_EQ(pixelOf(*shot, 141, 1000), blue);
    int inked = 0;
    const engine::Rect box = label->getBoundingBox();
    for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y) {
        for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x) {
            inked += pixelOf(*shot, x, y) == blue ? 0 : 1;
        }
    }
    EXPECT_GT(inked, 200);
    EXPECT_EQ(context->readPixel(100, 1000), red);
}

TEST_F(RenderContextTest, OpacityCascadesAndScrollViewsClipTheirContent) {
    const Color4B black{0, 0, 0, 255};
    engine::Node* faded = engine::Node::create();
    // Only the parent is made transparent. The sprite below keeps its own opacity, so it stays
    // invisible only if the parent's is passed down.
    faded->setOpacity(0);
    scene->addChild(faded);
    engine::Sprite* hidden = engine::Sprite::create(writeSolidPng("white.png", 50, 50, Color4B::WHITE));
    hidden->setPosition(100, 100);
    faded->addChild(hidden);

    engine::ScrollView* view = engine::ScrollView::create();
    view->setViewSize(engine::Size(100, 100));
    view->setPosition(300, 500);
    scene->addChild(view);
    engine::Sprite* wide = engine::Sprite::create(writeSolidPng("white.png", 50, 50, Color4B::WHITE));
    wide->setScale(6.0f);  // 300 x 300 around (50, 50) in the view: far wider than it
    wide->setPosition(50, 50);
    view->addChild(wide);

    const auto context = render();
    EXPECT_EQ(context->readPixel(100, 100), black);
    EXPECT_EQ(context->readPixel(350, 550), Color4B::WHITE);
    // Unclipped, the sprite would cover (200..500, 400..700). The view spans (300..400, 500..600),
    // so this is its last pixel at the upper right, and the two points after it lie past the right
    // and top edges, where only the clip keeps them black.
    EXPECT_EQ(context->readPixel(399, 599), Color4B::WHITE);
    EXPECT_EQ(context->readPixel(401, 550), black);
    EXPECT_EQ(context->readPixel(350, 601), black);
}

TEST_F(RenderContextTest, OpaquePicturesCoverWhatIsBelowAndOthersBlendWithIt) {
    const Color4B blue{0, 0, 200, 255};
    const Color4B red{220, 0, 0, 255};
    scene->addChild(engine::LayerColor::create(blue));
    // A red picture with a see-through corner, the same picture with no hole, and a
    // half-transparent one.
    engine::Image* holed = engine::Image::create();
    ASSERT_TRUE(holed->initWithImageFile(writeSolidPng("holed.png", 40, 40, red)));
    SDL_Rect corner{0, 0, 10, 10};  // the top-left corner
    // Filling a surface replaces its pixels without blending, so the corner really gets alpha 0.
    // It is done before the texture is made from the image, so that the texture has the hole.
    SDL_FillRect(holed->getSurface(), &corner, SDL_MapRGBA(holed->getSurface()->format, 220, 0, 0, 0));
    engine::Texture2D* holedTexture = engine::Texture2D::createWithImage(holed);
    const std::string solid = writeSolidPng("solid.png", 40, 40, red);
    // The transparency is in the picture here, while another case takes an opaque picture and
    // lowers the sprite's opacity; both must come out blended.
    const std::string half = writeSolidPng("half.png", 40, 40, Color4B{220, 0, 0, 128});
    struct Case {
        const char* what;
        engine::Sprite* sprite;
        uint8_t opacity;
        float scale;
        float x;
    };
    // The centres are 100 apart and the widest sprite is 80 across, so no case covers another.
    const Case cases[] = {
        {"holed, whole, own size", engine::Sprite::createWithTexture(holedTexture), 255, 1.0f, 100},
        {"holed, scaled", engine::Sprite::createWithTexture(holedTexture), 255, 2.0f, 200},
        {"solid, own size", engine::Sprite::create(solid), 255, 1.0f, 300},
        {"solid, half opacity", engine::Sprite::create(solid), 128, 1.0f, 400},
        {"half-transparent picture", engine::Sprite::create(half), 255, 1.0f, 500},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.sprite, nullptr) << c.what;
        c.sprite->setPosition(c.x, 600);
        c.sprite->setOpacity(c.opacity);
        c.sprite->setScale(c.scale);
        scene->addChild(c.sprite);
    }
    const auto context = render();
    // The hole's pixels (top left of the sprite) show the background; the rest is red.
    EXPECT_EQ(context->readPixel(82, 617), blue);
    EXPECT_EQ(context->readPixel(110, 590), red);
    // At twice the size the sprite spans (160..240, 560..640) and its hole grows to 20 x 20, from
    // (160, 620) to (180, 640), which contains this point.
    EXPECT_EQ(context->readPixel(163, 637), blue);
    EXPECT_EQ(context->readPixel(220, 580), red);
    EXPECT_EQ(context->readPixel(300, 600), red);
    // Alpha 128 is about half: red comes to 220 x 0.5 = 110 and blue to 200 x 0.5 = 100. The
    // bounds leave 30 either way for rounding.
    for (const int x : {400, 500}) {
        const Color4B blended = context->readPixel(x, 600);
        EXPECT_GT(blended.r, 80) << x;
        EXPECT_LT(blended.r, 140) << x;
        EXPECT_GT(blended.b, 70) << x;
        EXPECT_LT(blended.b, 130) << x;
    }
}

/// A 50 x 50 node that counts its draws.
class CountingNode : public engine::Node {
public:
    // The size gives the node an area that can be held against the frame and the clip.
    bool init() override {
        if (!engine::Node::init()) return false;
        setContentSize(engine::Size(50, 50));
        return true;
    }
    // Paints nothing; the count alone tells whether the renderer reached the node.
    void draw(engine::RenderContext&, const engine::Transform&, uint8_t) override { ++draws; }
    int draws = 0;
};

// The position is relative to the parent, so the same numbers land elsewhere on the screen under a
// scroll view.
CountingNode* countingNodeAt(engine::Node* parent, float x, float y) {
    auto* node = engine::createNode<CountingNode>();
    node->setPosition(x, y);
    parent->addChild(node);
    return node;
}

TEST_F(RenderContextTest, NodesOutsideTheFrameOrTheirClipAreNotDrawnNorTheChildrenOfAClipOutsideIt) {
    engine::ScrollView* view = engine::ScrollView::create();
    view->setViewSize(engine::Size(100, 100));
    view->setPosition(300, 500);
    scene->addChild(view);
    // A second clipping view inside the first one's container but outside its clip, whose
    // child would lie on the screen.
    engine::ScrollView* outside = engine::ScrollView::create();
    outside->setViewSize(engine::Size(100, 100));
    outside->setPosition(0, 200);
    view->addChild(outside);
    // A node off the screen does not take its children with it when it does not clip them.
    CountingNode* offScreenParent = countingNodeAt(scene, -100, 300);

    // Each node is 50 x 50. At x -25 it still reaches 25 into the frame, while at y -51 it ends
    // just below it. In the view at (300, 500), a node at (80, 80) starts at (380, 580) and is cut
    // by the clip; one at (150, 10) starts at (450, 510), on the frame but outside the clip. The
    // last child starts at (50, 300), although its parent ends at x -50.
    const struct {
        const char* what;
        CountingNode* node;
        bool drawn;
    } cases[] = {
        {"on the frame", countingNodeAt(scene, 100, 100), true},
        {"partly off the left edge", countingNodeAt(scene, -25, 100), true},
        {"left of the frame", countingNodeAt(scene, -60, 100), false},
        {"right of the frame", countingNodeAt(scene, 650, 100), false},
        {"above the frame", countingNodeAt(scene, 100, 1140), false},
        {"below the frame", countingNodeAt(scene, 100, -51), false},
        {"inside the view's clip", countingNodeAt(view, 10, 10), true},
        {"partly inside the clip", countingNodeAt(view, 80, 80), true},
        {"on the frame but outside the clip", countingNodeAt(view, 150, 10), false},
        {"in a clip that lies outside its parent's clip", countingNodeAt(outside, 10, 10), false},
        {"off the frame", offScreenParent, false},
        {"on the frame, its parent off it", countingNodeAt(offScreenParent, 150, 0), true},
    };
    // Rendered exactly once, so a drawn node must count 1; a higher count would mean it was
    // visited twice.
    render();
    for (const auto& c : cases) EXPECT_EQ(c.node->draws, c.drawn ? 1 : 0) << c.what;
}

// An opaque picture at its own size is copied into the frame rather than drawn through the
// renderer: it must still sit the right way up where it belongs, keep to a scroll view's clip,
// cover what was drawn before it and lie under what is drawn after.
TEST_F(RenderContextTest, OpaquePicturesCopiedIntoTheFrameKeepTheirPlaceTheClipAndTheOrder) {
    const Color4B blue{0, 0, 200, 255};
    const Color4B red{220, 0, 0, 255};
    const Color4B green{0, 180, 0, 255};
    scene->addChild(engine::LayerColor::create(blue));
    // 200 x 100, its upper half red and its lower half green.
    engine::Image* halves = engine::Image::create();
    ASSERT_TRUE(halves->initWithImageFile(writeSolidPng("halves.png", 200, 100, red)));
    // Surface rows run downwards, so rows 50 to 99 are the lower half on screen as well. A copy
    // that came out upside down would swap red and green in the checks.
    SDL_Rect lower{0, 50, 200, 50};
    SDL_FillRect(halves->getSurface(), &lower, SDL_MapRGBA(halves->getSurface()->format, 0, 180, 0, 255));
    engine::Texture2D* texture = engine::Texture2D::createWithImage(halves);

    engine::ScrollView* view = engine::ScrollView::create();
    view->setViewSize(engine::Size(100, 100));
    view->setPosition(300, 500);  // the view spans (300..400, 500..600)
    scene->addChild(view);
    engine::Sprite* clipped = engine::Sprite::createWithTexture(texture);
    clipped->setPosition(100, 50);  // spans (300..500, 500..600): its right half is outside the view
    view->addChild(clipped);
    engine::Sprite* free = engine::Sprite::createWithTexture(texture);
    free->setPosition(100, 200);  // spans (0..200, 150..250)
    scene->addChild(free);
    engine::Sprite* over = engine::Sprite::create(writeSolidPng("veil.png", 20, 20, Color4B{255, 255, 255, 128}));
    over->setPosition(50, 230);  // over the free picture's red half
    scene->addChild(over);

    const auto context = render();
    // The picture's halves meet at y 550, so this point lies in the red half and the next in the
    // green one.
    EXPECT_EQ(context->readPixel(350, 580), red);
    EXPECT_EQ(context->readPixel(350, 520), green);
    EXPECT_EQ(context->readPixel(399, 599), red);
    EXPECT_EQ(context->readPixel(401, 550), blue);  // clipped away
    EXPECT_EQ(context->readPixel(150, 240), red);
    EXPECT_EQ(context->readPixel(150, 160), green);
    EXPECT_EQ(context->readPixel(199, 249), red);
    // One point past the right edge and, below, one past the top edge, where the background must
    // be untouched.
    EXPECT_EQ(context->readPixel(201, 200), blue);
    EXPECT_EQ(context->readPixel(100, 251), blue);
    // Half white over red gives about 237 red and 128 green. Bare red would fail both bounds, and
    // a veil blended with the blue background instead would reach only about 128 red, so the check
    // proves the order of all three layers.
    const Color4B veiled = context->readPixel(50, 230);
    EXPECT_GT(veiled.g, 100);
    EXPECT_GT(veiled.r, 230);
}

// At scale 2 the frame has twice the pixels each way: a sprite covers twice the pixels each
// way at twice its points, and a label, rasterised at twice its size, inks about four times
// the pixels over the same extent in points.
TEST_F(RenderContextTest, AtScaleTwoASpriteAndALabelCoverTwiceThePixelsEachWayWhereTheirPointsSay) {
    const Color4B blue = kBlue;
    const Color4B red = kRed;
    addRedSpriteOnBlue();
    engine::Label* label = engine::Label::createWithTTF("Vornik 世界", VORNIK_DEFAULT_FONT, 40);
    label->setPosition(320, 300);
    scene->addChild(label);

    engine::Image* single = drawnAtScale(scene, 1.0f, "single");
    engine::Image* twice = drawnAtScale(scene, 2.0f, "twice");
    ASSERT_EQ(twice->getWidth(), 1280);
    ASSERT_EQ(twice->getHeight(), 2272);

    const engine::Rect around(40, 960, 120, 80);
    const PixelCount spriteAtOne = countPixels(*single, around, blue);
    const PixelCount spriteAtTwo = countPixels(*twice, scaled(around, 2), blue);
    EXPECT_EQ(spriteAtOne.unlike, 80 * 40);
    EXPECT_EQ(spriteAtTwo.unlike, 160 * 80);
    EXPECT_EQ(std::make_tuple(spriteAtTwo.minX, spriteAtTwo.minY, spriteAtTwo.maxX, spriteAtTwo.maxY),
              std::make_tuple(120, 1960, 279, 2039));
    EXPECT_EQ(pixelOf(*twice, 200, 2000), red);

    const engine::Rect box = label->getBoundingBox();
    const PixelCount textAtOne = countPixels(*single, box, blue);
    const PixelCount textAtTwo = countPixels(*twice, scaled(box, 2), blue);
    ASSERT_GT(textAtOne.unlike, 200);
    const double inkRatio = static_cast<double>(textAtTwo.unlike) / textAtOne.unlike;
    EXPECT_GT(inkRatio, 3.2);
    EXPECT_LT(inkRatio, 4.8);
    // The ink lies where the points say, to within a pixel or two of the design.
    EXPECT_NEAR(textAtTwo.minX / 2.0, textAtOne.minX, 1.5);
    EXPECT_NEAR(textAtTwo.maxX / 2.0, textAtOne.maxX, 1.5);
    EXPECT_NEAR(textAtTwo.minY / 2.0, textAtOne.minY, 1.5);
    EXPECT_NEAR(textAtTwo.maxY / 2.0, textAtOne.maxY, 1.5);
    // Rasterised at the frame's pixels, not a picture of the design's scaled up: a scaled-up
    // one would ink whole 2 x 2 blocks, so no pixel would differ from all of its neighbours in
    // its block.
    int lonePixels = 0;
    for (int y = textAtTwo.minY & ~1; y < textAtTwo.maxY; y += 2) {
        for (int x = textAtTwo.minX & ~1; x < textAtTwo.maxX; x += 2) {
            const Color4B corner = pixelOf(*twice, x, y);
            lonePixels += corner == pixelOf(*twice, x + 1, y) && corner == pixelOf(*twice, x, y + 1) &&
                                  corner == pixelOf(*twice, x + 1, y + 1)
                              ? 0
                              : 1;
        }
    }
    EXPECT_GT(lonePixels, textAtOne.unlike / 2);
}

// A screenshot has the design's pixels whatever the content scale: drawn at scale 1, the same
// pixels as a frame of scale 1; frames after it are drawn at the content scale again.
TEST_F(RenderContextTest, ScreenshotsAtAnyScaleAreDrawnAtTheDesignsPixels) {
    scene->addChild(engine::LayerColor::create(Color4B{0, 0, 200, 255}));
    engine::Sprite* sprite = engine::Sprite::create(writeSolidPng("half.png", 41, 41, Color4B{220, 0, 0, 128}));
    sprite->setPosition(100.5f, 1000.25f);
    sprite->setScale(1.3f);
    scene->addChild(sprite);
    engine::Label* label = engine::Label::createWithTTF("こんにちは", VORNIK_DEFAULT_FONT, 31);
    label->setPosition(320, 300);
    scene->addChild(label);
    engine::Image* single = drawnAtScale(scene, 1.0f, "single");

    std::unique_ptr<engine::RenderContext> context(engine::RenderContext::createOffscreen(640, 1136));
    context->setContentScale(2.5f);
    const auto drawFrame = [&] {
        context->beginFrame();
        context->drawTree(scene);
        context->endFrame();
    };
    drawFrame();
    const std::string path = testFile("design_shot");
    ASSERT_TRUE(context->saveDesignScreenshot(path, drawFrame));
    engine::Image* shot = engine::Image::create();
    ASSERT_TRUE(shot->initWithImageFile(path));
    ASSERT_EQ(shot->getWidth(), 640);
    ASSERT_EQ(shot->getHeight(), 1136);
    int differing = 0;
    for (int y = 0; y < 1136; ++y) {
        for (int x = 0; x < 640; ++x) differing += pixelOf(*shot, x, y) == pixelOf(*single, x, y) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0);

    drawFrame();
    EXPECT_EQ(context->getPixelsWide(), 1600);
    EXPECT_EQ(context->getPixelsHigh(), 2840);
    EXPECT_EQ(context->readPixel(320, 1100), (Color4B{0, 0, 200, 255}));
}

}  // namespace
}  // namespace vornik::test
