/*
 * Checks the trap ad popup: the random height drawn for the ad, the rectangle it asks the host for
 * when opened, and how it treats touches. Tests open the popup in the middle of the scene, then
 * compare the node tree and the recorded host calls before and after a tap.
 */
#include "game/ads/TrapAd.h"

#include <map>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/scene/Button.h"
#include "engine/scene/Director.h"
#include "game/platform/NativeManager.h"
#include "game/text/Localize.h"
#include "support/LayoutRelations.h"
#include "support/PopupFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

class TrapAdTest : public PopupTest {
protected:
    TrapAdTest() {
        enableRectangles();
        writeImage("popup/btn_close.png", 120, 80);
    }

    TrapAd* open() {
        auto* trap = TrapAd::create(context());
        const engine::Size size = scene->getContentSize();
        trap->setPosition(size.width * 0.5f, size.height * 0.5f);
        scene->addChild(trap);
        return trap;
    }

};

TEST_F(TrapAdTest, PositionIsOneOfSixEquallyLikelyHeightsInDevicePixels) {
    engine::Director::getInstance()->setFrameSize(1080, 1920);
    // A fixed seed makes the 6000 draws, and so the counts below, the same in each run.
    engine::setRandomSeed(7);
    std::map<float, int> seen;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) ++seen[TrapAd::drawAdPosition()];

    std::vector<float> expected;
    // Scales from the 1136 high design to the 1920 high frame: 320 becomes about 540.8.
    for (float design : {320.0f, 350.0f, 380.0f, 410.0f, 440.0f, 470.0f}) expected.push_back(design * 1920.0f / 1136.0f);
    ASSERT_EQ(seen.size(), expected.size());
    size_t i = 0;
    // The map walks its keys in ascending order, which is why the expected heights are listed from
    // low to high.
    for (const auto& [value, count] : seen) {
        EXPECT_FLOAT_EQ(value, expected[i++]);
        // Integer arithmetic gives 6000 / 6 = 1000 with a tolerance of 1000 / 5 = 200, so 800 to
        // 1200 draws pass.
        EXPECT_NEAR(count, draws / 6, draws / 6 / 5) << value;
    }
}

TEST_F(TrapAdTest, ShowsTheTrapRectangleAndPlacesCloseAboveTheBottom) {
    auto* trap = open();
    const auto shows = host.callsOf("showRectangle");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(intArg(shows[0], 0), NativeManager::TrapAd);
    const engine::Button* close = findButton(trap, "image/popup/btn_close.png");
    EXPECT_TRUE(centredAcross(close, trap));
    EXPECT_TRUE(liesInside(close, trap));
    EXPECT_LT(close->getWorldBoundingBox().getMaxY(), worldCentre(trap).y);
}

TEST_F(TrapAdTest, CloseIsSilentAndHidesOnlyTheTrapPlace) {
    auto* trap = open();
    host.clear();
    audio()->clear();
    tapNode(findButton(trap, "image/popup/btn_close.png"));
    runFrame();
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(placesOf("hideRectangle"), std::vector<int>{NativeManager::TrapAd});
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(TrapAdTest, TouchesElsewhereDoNothingAndReachNothingBelow) {
    int pressed = 0;
    // Added to the scene before the popup and at the very point tapped later, so a touch the popup
    // let through would raise the counter.
    auto* below = engine::Button::create(context().localize().getImagePath("popup/btn_close.png"));
    below->setPosition(320, 800);
    below->addTouchEventListener([&](engine::Ref*, engine::Button::TouchEventType type) {
        if (type == engine::Button::TouchEventType::ENDED) ++pressed;
    });
    scene->addChild(below);
    auto* trap = open();
    host.clear();
    tap({320, 800});
    runFrame();
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(trap->getParent(), scene);
    EXPECT_EQ(host.countOf("hideRectangle"), 0u);
}

}  // namespace
}  // namespace vornik::test
