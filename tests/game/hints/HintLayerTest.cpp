#include "game/hints/HintLayer.h"

#include <gtest/gtest.h>

#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/content/StageManager.h"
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

    HintLayer* open(const std::string& sectionHint, int stageId) {
        StageManager::SectionData section;
        section.sectionId = 2;
        section.hint = sectionHint;
        auto* popup = HintLayer::create(section, stageId);
        popup->setPosition(320, 568);
        scene->addChild(popup);
        return popup;
    }

};

TEST_F(HintLayerTest, TextFollowsTheStageType) {
    EXPECT_EQ(open("look at the clock", 4)->getHintLabel()->getString(), "look at the clock");
    EXPECT_EQ(open("look at the clock", 9)->getHintLabel()->getString(), "stage hint of a word");
    EXPECT_EQ(open("look at the clock", 4)->getTitleLabel()->getString(), "ヒント");
}

TEST_F(HintLayerTest, LongHintWrapsUnderTheTitleAndCloseHangsOverTheEdge) {
    auto* popup = open(std::string(12, 'x') + " " + std::string(200, 'y'), 4);
    auto* hint = popup->getHintLabel();
    EXPECT_GT(hint->getLineCount(), 1);
    EXPECT_LE(hint->getContentSize().width, 560.0f - 40.0f);
    const engine::Rect title = popup->getTitleLabel()->getWorldBoundingBox();
    EXPECT_NEAR(title.getMinY() - hint->getWorldBoundingBox().getMaxY(), 40.0f, 0.01f);
    const engine::Rect background = popup->getBackground()->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(background.getMinY() - popup->getCloseButton()->getWorldBoundingBox().getMinY(), 80.0f);
}

TEST_F(HintLayerTest, OnlyTheCloseButtonReactsAndItRemovesThePopup) {
    auto* popup = open("hint", 4);
    audio()->clear();
    tap({320, 568});
    EXPECT_EQ(popup->getParent(), scene);
    EXPECT_TRUE(effects().empty());
    tapNode(popup->getCloseButton());
    runFrame();
    EXPECT_EQ(effects(), std::vector<std::string>{"tap.mp3"});
    EXPECT_TRUE(scene->getChildren().empty());
}

}  // namespace
}  // namespace vornik::test
