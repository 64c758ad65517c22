/*
 * Checks the story overlay laid over a play scene: when it appears, how taps walk through its
 * pages, and when touches reach the scene beneath. openOverlay() builds a scene with a counting
 * button under the overlay, so tapsBelow tells whether a tap was swallowed. The stories must be
 * installed before the overlay is created, as its pages depend on them.
 */
#include <gtest/gtest.h>

#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/app/ShellTest.h"
#include "game/story/TextLayer.h"
#include "support/NodeSearch.h"

namespace vornik::test {
using namespace ::game;
namespace {

// A play scene stand-in: a button over the whole screen under the overlay counts the taps
// that get through.
class TextLayerTest : public ShellTest {
protected:
    TextLayer* openOverlay(int stageId, int sectionId, bool show) {
        auto* scene = engine::Scene::create();
        auto* below = engine::Button::create("image/play/alpha_bg.png");
        below->setPosition(320, 568);
        // Counts the end of a touch alone, so one full tap adds 1 rather than one for each phase.
        // The button is added before the overlay and therefore lies under it.
        below->addTouchEventListener([this](engine::Ref*, engine::Button::TouchEventType type) {
            if (type == engine::Button::TouchEventType::ENDED) ++tapsBelow;
        });
        scene->addChild(below);
        TextLayer* overlay = TextLayer::create(context(), stageId, sectionId, show);
        overlay->setPosition(320, 568);
        scene->addChild(overlay);
        runScene(scene);
        return overlay;
    }

    int tapsBelow = 0;
};

TEST_F(TextLayerTest, OnlyAFreshFirstSectionShowsTheOverlayAndAnEmptyOneLetsTapsThrough) {
    const struct {
        const char* name;
        int stage;
        int section;
        bool show;
        bool shown;
    } cases[] = {
        {"first section", 2, 1, true, true},
        {"second section", 2, 2, true, false},
        {"retry of the first section", 2, 1, false, false},
        {"stage without a story", 9, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        install({story(2, "two", "a page")});
        // All cases share one fixture object, so the count from the previous case would otherwise
        // carry over.
        tapsBelow = 0;
        TextLayer* overlay = openOverlay(c.stage, c.section, c.show);
        EXPECT_EQ(overlay->getContentSize(), engine::Size(640, 1136));
        // A 640x1136 node centred on (320, 568) starts at (0, 0), so the overlay covers the whole
        // screen even when it shows nothing.
        EXPECT_EQ(overlay->getWorldBoundingBox().origin, engine::Vec2(0, 0));
        EXPECT_EQ(overlay->getPager().getPicture() != nullptr, c.shown);
        EXPECT_EQ(overlay->getChildrenCount(), c.shown ? 1u : 0u);
        tap({320, 568});
        EXPECT_EQ(tapsBelow, c.shown ? 0 : 1);
        // Discards the running scene so that the next case starts with a fresh director.
        engine::Director::resetInstance();
    }
}

TEST_F(TextLayerTest, PastTheLastPageTheOverlayVanishesWritingNothing) {
    install({story(2, "two", "one,\ntwo")});
    TextLayer* overlay = openOverlay(2, 1, true);
    EXPECT_EQ(host.screens(), std::vector<std::string>{});
    EXPECT_EQ(onlyLabel(overlay)->getString(), "one");  // typed out by now
    // The first page has finished typing, so this tap turns it. The second piece is "\ntwo", and
    // its leading line break is gone from the label.
    tap({320, 568});
    EXPECT_EQ(onlyLabel(overlay)->getString(), "two");
    EXPECT_TRUE(overlay->getPager().isTyping());
    // Page two is still typing, so this tap completes it; the next one goes past the end. Three
    // taps in all give the three effects counted below.
    tap({320, 568});
    EXPECT_FALSE(overlay->getPager().isTyping());
    tap({320, 568});
    EXPECT_EQ(overlay->getChildrenCount(), 0u);
    // The overlay node stays in the scene and merely loses its children, which is why the next tap
    // falls through to the button. No stage status is written, unlike when a full story scene is
    // finished.
    EXPECT_EQ(overlay->getParent(), engine::Director::getInstance()->getRunningScene());
    EXPECT_EQ(tapsBelow, 0);
    EXPECT_EQ(effects().size(), 3u);
    EXPECT_EQ(status(2), StageManager::Locked);
    EXPECT_EQ(status(3), StageManager::Locked);

    tap({320, 568});
    EXPECT_EQ(tapsBelow, 1);
}

}  // namespace
}  // namespace vornik::test
