#include "game/menus/ConfigLayer.h"

#include <gtest/gtest.h>

#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "support/PopupFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

class ConfigLayerTest : public PopupTest {
protected:
    ConfigLayerTest() {
        writeImage("popup/popup_bg.png", 560, 400);
        for (const char* name : {"popup/btn_share.png", "popup/btn_music_on.png", "popup/btn_music_off.png",
                                 "popup/btn_review.png"})
            writeImage(name, 100, 100);
        writeImage("popup/btn_close.png", 200, 80);
    }

    ConfigLayer* open() {
        auto* popup = ConfigLayer::create();
        popup->setPosition(320, 568);
        popup->onShare = [this] { ++shares; };
        scene->addChild(popup);
        audio()->clear();
        return popup;
    }

    int shares = 0;
};

TEST_F(ConfigLayerTest, PanelSitsAboveTheCentreWithTheButtonRowUnderTheTitle) {
    auto* popup = open();
    const engine::Rect panel = popup->getPanel()->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(panel.getMinY(), 568.0f + 30.0f);
    const engine::Rect sound = popup->getSoundButton()->getWorldBoundingBox();
    const engine::Rect review = popup->getReviewButton()->getWorldBoundingBox();
    const engine::Rect share = popup->getShareButton()->getWorldBoundingBox();
    // Centres 50 + 70 either side of the middle, buttons scaled to 0.9.
    EXPECT_FLOAT_EQ(sound.getMidX(), 320.0f - 120.0f);
    EXPECT_FLOAT_EQ(review.getMidX(), 320.0f);
    EXPECT_FLOAT_EQ(share.getMidX(), 320.0f + 120.0f);
    EXPECT_FLOAT_EQ(share.size.width, 90.0f);
    EXPECT_FLOAT_EQ(sound.getMidY(), share.getMidY());
    const engine::Rect close = popup->getCloseButton()->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(review.getMidY() - close.getMidY(), 50.0f + 40.0f + 30.0f);
    EXPECT_GT(close.getMinY(), panel.getMinY());
}

TEST_F(ConfigLayerTest, SoundToggleTapsBeforeSwitchingSoSwitchingOnIsSilent) {
    ASSERT_TRUE(context().gameManager().isSoundEnable());
    auto* popup = open();
    auto* sound = popup->getSoundButton();
    EXPECT_EQ(sound->getNormalImage(), "image/popup/btn_music_on.png");

    tapNode(sound);
    EXPECT_FALSE(context().gameManager().isSoundEnable());
    EXPECT_EQ(effects(), std::vector<std::string>{"tap.mp3"});
    EXPECT_EQ(sound->getNormalImage(), "image/popup/btn_music_off.png");

    audio()->clear();
    tapNode(sound);
    EXPECT_TRUE(context().gameManager().isSoundEnable());
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(sound->getNormalImage(), "image/popup/btn_music_on.png");
    EXPECT_EQ(popup->getParent(), scene);
}

TEST_F(ConfigLayerTest, ShareAndReviewKeepThePopupAndAnEmptyShareLinkIsPassedOn) {
    context().appInfo().shareLink = "";
    auto* popup = open();
    tapNode(popup->getShareButton());
    EXPECT_EQ(shares, 1);
    tapNode(popup->getReviewButton());
    const auto opened = host.callsOf("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(stringArg(opened[0], 0), "");
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_EQ(effects(), (std::vector<std::string>{"tap.mp3", "tap.mp3"}));
}

TEST_F(ConfigLayerTest, CloseRemovesThePopupWithOrWithoutOnClose) {
    for (bool assigned : {true, false}) {
        auto* popup = open();
        int closed = 0;
        if (assigned) popup->onClose = [&] { ++closed; };
        tapNode(popup->getCloseButton());
        runFrame();
        EXPECT_EQ(closed, assigned ? 1 : 0);
        EXPECT_TRUE(scene->getChildren().empty()) << assigned;
    }
}

TEST_F(ConfigLayerTest, TapsOutsideTheButtonsStayInThePopup) {
    int below = 0;
    auto* under = engine::Button::create("image/popup/btn_close.png");
    under->setPosition(320, 100);
    under->addTouchEventListener([&](engine::Ref*, engine::Button::TouchEventType type) {
        if (type == engine::Button::TouchEventType::ENDED) ++below;
    });
    scene->addChild(under);
    auto* popup = open();
    tap({320, 100});
    tap({20, 1100});
    EXPECT_EQ(below, 0);
    EXPECT_EQ(shares, 0);
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_TRUE(effects().empty());
}

}  // namespace
}  // namespace vornik::test
