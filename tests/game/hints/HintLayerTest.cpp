/*
 * Checks the hint popup: which text it shows, how that text fits on the panel and how the popup
 * closes. The fixture stores stage 4 with type 0 and stage 9 with type 1, and open() passes the
 * section's hint along with a stage id, so a test picks the source of the text through the id.
 * Static finders then look up the two labels and the close button inside the popup they are given.
 */
#include "game/hints/HintLayer.h"

#include <gtest/gtest.h>

#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/content/StageManager.h"
#include "support/LayoutRelations.h"
#include "support/PopupFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

class HintLayerTest : public PopupTest {
protected:
    HintLayerTest() {
        writeImages({{"popup/popup_bg.png", 560, 400}, {"popup/btn_close.png", 200, 80}});
        addStage(4, 0, "stage hint of a riddle");
        addStage(9, 1, "stage hint of a word");
    }

    void addStage(int id, int type, const std::string& hint) {
        StageManager::StageData stage;
        stage.stageId = id;
        stage.stageType = type;
        stage.hint = hint;
        context().stageManager().addStage(stage);
    }

    // The section hint arrives as an argument while the stage's own hint comes from the stage
    // manager, so the two texts differ and a test can tell which one was used.
    HintLayer* open(const std::string& sectionHint, int stageId) {
        StageManager::SectionData section;
        section.sectionId = 2;
        section.hint = sectionHint;
        auto* popup = HintLayer::create(context(), section, stageId);
        popup->setPosition(320, 568);
        scene->addChild(popup);
        return popup;
    }

    // The title is drawn before the hint.
    static engine::Label* title(HintLayer* popup) { return findLabels(popup).at(0); }
    static engine::Label* hint(HintLayer* popup) { return findLabels(popup).at(1); }
    static engine::Button* closeButton(HintLayer* popup) { return findButton(popup, "image/popup/btn_close.png"); }
};

TEST_F(HintLayerTest, TextFollowsTheStageType) {
    // Stage 4 has type 0 and shows the section's hint; stage 9 has type 1 and shows its own. The
    // popups stay in the scene together, which works because the finders search inside one popup.
    EXPECT_EQ(hint(open("look at the clock", 4))->getString(), "look at the clock");
    EXPECT_EQ(hint(open("look at the clock", 9))->getString(), "stage hint of a word");
    EXPECT_EQ(title(open("look at the clock", 4))->getString(), "ヒント");
}

TEST_F(HintLayerTest, LongHintWrapsUnderTheTitleAndCloseHangsOverTheEdge) {
    // The run of 200 y's has no space to break at, so the width limit also covers breaking inside
    // a word. With the 560 wide panel and 20 kept free on either side, a line may be 520 wide.
    auto* popup = open(std::string(12, 'x') + " " + std::string(200, 'y'), 4);
    engine::Label* text = hint(popup);
    EXPECT_GT(text->getLineCount(), 1);
    EXPECT_LE(text->getContentSize().width, 560.0f - 40.0f);
    const engine::Node* background = findByImage(popup, "image/popup/popup_bg.png");
    EXPECT_TRUE(topToBottom({title(popup), text}));
    for (const engine::Node* label : {title(popup), text}) {
        EXPECT_TRUE(liesInside(label, background));
        EXPECT_TRUE(centredAcross(label, background));
    }
    // The close button stands under the panel, reaching below its edge.
    EXPECT_TRUE(centredAcross(closeButton(popup), background));
    EXPECT_LT(closeButton(popup)->getWorldBoundingBox().getMinY(), background->getWorldBoundingBox().getMinY());
}

TEST_F(HintLayerTest, OnlyTheCloseButtonReactsAndItRemovesThePopup) {
    auto* popup = open("hint", 4);
    audio()->clear();
    // The middle of the popup is not a button, so this tap must neither close it nor make a sound.
    tap({320, 568});
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_TRUE(effects().empty());
    tapNode(closeButton(popup));
    runFrame();
    EXPECT_EQ(effects(), std::vector<std::string>{"tap.mp3"});
    // The popup was the scene's one child, so an empty scene means that it is gone.
    EXPECT_TRUE(scene->getChildren().empty());
}

}  // namespace
}  // namespace vornik::test
