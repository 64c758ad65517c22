#include "game/hints/HintDialogLayer.h"

#include <gtest/gtest.h>

#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "support/PopupFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

class HintDialogLayerTest : public PopupTest {
protected:
    HintDialogLayerTest() {
        writeImages({{"popup/popup_bg.png", 560, 400},
                     {"popup/btn_hint_see.png", 240, 90},
                     {"popup/btn_close.png", 200, 80}});
    }

    HintDialogLayer* open() {
        auto* dialog = HintDialogLayer::create(context(), 4);
        dialog->setPosition(320, 568);
        scene->addChild(dialog);
        return dialog;
    }

};

TEST_F(HintDialogLayerTest, SitsAboveTheMiddleWithTheButtonsUnderTheMessage) {
    auto* dialog = open();
    const engine::Rect background = dialog->getBackground()->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(background.getMinY(), 568.0f + 30.0f);
    const engine::Rect message = dialog->getMessageLabel()->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(background.getMaxY() - message.getMaxY(), 30.0f);
    const engine::Rect see = dialog->getSeeHintButton()->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(message.getMinY() - see.getMaxY(), 50.0f);
    EXPECT_FLOAT_EQ(dialog->getCloseButton()->getWorldBoundingBox().getMinY() - background.getMinY(), 40.0f);
}

TEST_F(HintDialogLayerTest, EachButtonReportsOnceThenTheDialogIsGone) {
    struct Case {
        const char* name;
        bool seeHint;
    };
    for (const Case& c : {Case{"see hint", true}, Case{"close", false}}) {
        SCOPED_TRACE(c.name);
        auto* dialog = open();
        int seen = 0;
        int closed = 0;
        dialog->onSeeHint = [&] { ++seen; };
        dialog->onClose = [&] { ++closed; };
        tap({320, 200});  // the lower half is the ad's: the dialog still takes the touch
        EXPECT_EQ(seen + closed, 0);
        audio()->clear();
        tapNode(c.seeHint ? dialog->getSeeHintButton() : dialog->getCloseButton());
        runFrame();
        EXPECT_EQ(seen, c.seeHint ? 1 : 0);
        EXPECT_EQ(closed, c.seeHint ? 0 : 1);
        EXPECT_EQ(effects(), std::vector<std::string>{"tap.mp3"});
        EXPECT_TRUE(scene->getChildren().empty());
    }
}

TEST_F(HintDialogLayerTest, UnassignedCallbacksDoNotBreakTheButtons) {
    for (bool seeHint : {true, false}) {
        auto* dialog = open();
        tapNode(seeHint ? dialog->getSeeHintButton() : dialog->getCloseButton());
        runFrame();
        EXPECT_TRUE(scene->getChildren().empty());
    }
}

}  // namespace
}  // namespace vornik::test
