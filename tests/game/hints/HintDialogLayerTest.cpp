/*
 * Opens the hint dialog in a test scene, checks where its parts lie and taps its two buttons. The
 * fixture writes the pictures first, and the tests then find the buttons by picture path. A tap
 * should play one sound, call the matching callback if one is set, and take the dialog out of the
 * scene by the next frame.
 */
#include "game/hints/HintDialogLayer.h"

#include <gtest/gtest.h>

#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "support/LayoutRelations.h"
#include "support/PopupFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

class HintDialogLayerTest : public PopupTest {
protected:
    // The pictures must exist before a dialog is created. Their sizes give the background and
    // buttons the extent that the layout checks measure.
    HintDialogLayerTest() {
        writeImages({{"popup/popup_bg.png", 560, 400},
                     {"popup/btn_hint_see.png", 240, 90},
                     {"popup/btn_close.png", 200, 80}});
    }

    // Adds the dialog to the scene; the pointer must not be used once a button has removed it.
    HintDialogLayer* open() {
        auto* dialog = HintDialogLayer::create(context(), 4);
        dialog->setPosition(320, 568);
        scene->addChild(dialog);
        return dialog;
    }

    static engine::Button* seeHintButton(HintDialogLayer* dialog) {
        return findButton(dialog, "image/popup/btn_hint_see.png");
    }
    static engine::Button* closeButton(HintDialogLayer* dialog) { return findButton(dialog, "image/popup/btn_close.png"); }
};

TEST_F(HintDialogLayerTest, SitsAboveTheMiddleWithTheButtonsUnderTheMessage) {
    auto* dialog = open();
    const engine::Node* background = findByImage(dialog, "image/popup/popup_bg.png");
    EXPECT_TRUE(centredAcross(background, dialog));
    // The background's lower edge lies above the dialog's centre, which leaves the lower half
    // free.
    EXPECT_GT(background->getWorldBoundingBox().getMinY(), worldCentre(dialog).y);
    const auto labels = findLabels(dialog);
    ASSERT_EQ(labels.size(), 1u);
    const engine::Node* message = labels.front();
    EXPECT_TRUE(topToBottom({message, seeHintButton(dialog), closeButton(dialog)}));
    for (const engine::Node* part : {message, static_cast<const engine::Node*>(seeHintButton(dialog)),
                                     static_cast<const engine::Node*>(closeButton(dialog))}) {
        EXPECT_TRUE(liesInside(part, background));
        EXPECT_TRUE(centredAcross(part, background));
    }
}

TEST_F(HintDialogLayerTest, EachButtonReportsOnceThenTheDialogIsGone) {
    struct Case {
        const char* name;
        bool seeHint;
    };
    // A button removes its dialog, so each case opens a new one.
    for (const Case& c : {Case{"see hint", true}, Case{"close", false}}) {
        SCOPED_TRACE(c.name);
        auto* dialog = open();
        int seen = 0;
        int closed = 0;
        dialog->onSeeHint = [&] { ++seen; };
        dialog->onClose = [&] { ++closed; };
        tap({320, 200});  // the lower half is the ad's: the dialog still takes the touch
        EXPECT_EQ(seen + closed, 0);
        // Drops earlier sounds, so the list below holds those of the button tap alone.
        audio()->clear();
        tapNode(c.seeHint ? seeHintButton(dialog) : closeButton(dialog));
        runFrame();
        EXPECT_EQ(seen, c.seeHint ? 1 : 0);
        EXPECT_EQ(closed, c.seeHint ? 0 : 1);
        EXPECT_EQ(effects(), std::vector<std::string>{"tap.mp3"});
        EXPECT_TRUE(scene->getChildren().empty());
    }
}

// Both callbacks stay empty here; the dialog must still close.
TEST_F(HintDialogLayerTest, UnassignedCallbacksDoNotBreakTheButtons) {
    for (bool seeHint : {true, false}) {
        auto* dialog = open();
        tapNode(seeHint ? seeHintButton(dialog) : closeButton(dialog));
        runFrame();
        EXPECT_TRUE(scene->getChildren().empty());
    }
}

}  // namespace
}  // namespace vornik::test
