/*
 * Checks the settings popup: its layout, the sound switch, the share, review and close buttons,
 * and that touches outside them go no further. open() places the popup at the middle of the scene,
 * hooks up a share counter and forgets the sounds so far. The tests then tap real buttons and read
 * the result from the game manager, the recorded host calls and the list of sound effects.
 */
#include "game/menus/ConfigLayer.h"

#include <gtest/gtest.h>

#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "support/LayoutRelations.h"
#include "support/PopupFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

// The images get fixed sizes, 100 by 100 for the row buttons, so that their scale can be read from
// the size on screen.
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
        auto* popup = ConfigLayer::create(context());
        popup->setPosition(320, 568);
        // Sharing is left to whoever opens the popup, so the fixture counts the calls instead.
        popup->onShare = [this] { ++shares; };
        scene->addChild(popup);
        // Cleared last, so that effects() holds nothing but the sounds of the taps that follow.
        audio()->clear();
        return popup;
    }

    // Part of a path is enough here: "popup/btn_music_" finds the sound button whether it shows
    // the on or the off image.
    static engine::Button* button(ConfigLayer* popup, const std::string& image) { return buttonWithImage(popup, image); }

    int shares = 0;
};

TEST_F(ConfigLayerTest, PanelSitsAboveTheCentreWithTheButtonRowUnderTheTitle) {
    auto* popup = open();
    const engine::Node* panel = findByImage(popup, "image/popup/popup_bg.png");
    EXPECT_TRUE(centredAcross(panel, popup));
    // The y axis points up, so the lower edge of the whole panel lies above the middle of the
    // popup.
    EXPECT_GT(panel->getWorldBoundingBox().getMinY(), worldCentre(popup).y);
    const engine::Node* sound = button(popup, "popup/btn_music_");
    const engine::Node* review = button(popup, "popup/btn_review.png");
    const engine::Node* share = button(popup, "popup/btn_share.png");
    const engine::Node* close = button(popup, "popup/btn_close.png");
    // Sound, review and share in a row under the title, evenly spread about the middle, the
    // buttons scaled to 0.9; close under the row.
    EXPECT_TRUE(leftToRight({sound, review, share}));
    EXPECT_TRUE(onOneLine({sound, review, share}));
    EXPECT_TRUE(centredAcross(review, panel));
    // Equal distances to the left and right of the review button make the row symmetrical,
    // whatever the spacing is.
    EXPECT_FLOAT_EQ(worldCentre(review).x - worldCentre(sound).x, worldCentre(share).x - worldCentre(review).x);
    // The image is 100 wide and the button is scaled to 0.9, which gives 90.
    EXPECT_FLOAT_EQ(share->getWorldBoundingBox().size.width, 90.0f);
    EXPECT_TRUE(topToBottom({findText(popup, "設定").front(), review, close}));
    EXPECT_TRUE(centredAcross(close, panel));
    for (const engine::Node* part : {sound, review, share, close}) EXPECT_TRUE(liesInside(part, panel));
}

TEST_F(ConfigLayerTest, SoundToggleTapsBeforeSwitchingSoSwitchingOnIsSilent) {
    ASSERT_TRUE(context().gameManager().isSoundEnable());
    auto* popup = open();
    auto* sound = button(popup, "popup/btn_music_");
    EXPECT_EQ(sound->getNormalImage(), "image/popup/btn_music_on.png");

    // Sound is still on when the tap effect is requested, so it is heard; the switch to off comes
    // after it.
    tapNode(sound);
    EXPECT_FALSE(context().gameManager().isSoundEnable());
    EXPECT_EQ(effects(), std::vector<std::string>{"tap.mp3"});
    EXPECT_EQ(sound->getNormalImage(), "image/popup/btn_music_off.png");

    audio()->clear();
    // Now the effect is requested while sound is still off, so switching on makes no sound. With
    // the opposite order the first tap would be silent and this one heard.
    tapNode(sound);
    EXPECT_TRUE(context().gameManager().isSoundEnable());
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(sound->getNormalImage(), "image/popup/btn_music_on.png");
    EXPECT_EQ(popup->getParent(), scene);
}

TEST_F(ConfigLayerTest, ShareAndReviewKeepThePopupAndAnEmptyShareLinkIsPassedOn) {
    // The popup does not filter the link: an empty one must still lead to exactly one openURL call
    // with an empty string.
    context().appInfo().shareLink = "";
    auto* popup = open();
    tapNode(button(popup, "popup/btn_share.png"));
    EXPECT_EQ(shares, 1);
    tapNode(button(popup, "popup/btn_review.png"));
    const auto opened = host.callsOf("openURL");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(stringArg(opened[0], 0), "");
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_EQ(effects(), (std::vector<std::string>{"tap.mp3", "tap.mp3"}));
}

TEST_F(ConfigLayerTest, CloseRemovesThePopupWithOrWithoutOnClose) {
    // The popup has to close even if nobody assigned onClose. Both passes use the same scene, so
    // the first must leave it empty for the last check of the second to hold.
    for (bool assigned : {true, false}) {
        auto* popup = open();
        int closed = 0;
        if (assigned) popup->onClose = [&] { ++closed; };
        tapNode(button(popup, "popup/btn_close.png"));
        runFrame();
        EXPECT_EQ(closed, assigned ? 1 : 0);
        EXPECT_TRUE(scene->getChildren().empty()) << assigned;
    }
}

TEST_F(ConfigLayerTest, TapsOutsideTheButtonsStayInThePopup) {
    int below = 0;
    auto* under = engine::Button::create("image/popup/btn_close.png");
    // This button sits where the popup has none of its own, and the popup is added after it, so a
    // tap there shows whether touches fall through.
    under->setPosition(320, 100);
    under->addTouchEventListener([&](engine::Ref*, engine::Button::TouchEventType type) {
        if (type == engine::Button::TouchEventType::ENDED) ++below;
    });
    scene->addChild(under);
    auto* popup = open();
    tap({320, 100});
    // A second point, close to a corner of the screen, checks that the popup catches touches far
    // away from its panel too.
    tap({20, 1100});
    EXPECT_EQ(below, 0);
    EXPECT_EQ(shares, 0);
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_TRUE(effects().empty());
}

}  // namespace
}  // namespace vornik::test
