#include "game/play/QuestionLayer.h"

#include <gtest/gtest.h>

#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "support/PopupFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

class QuestionLayerTest : public PopupTest {
protected:
    QuestionLayerTest() {
        writeImages({{"popup/popup_big_bg.png", 600, 900}, {"popup/btn_close.png", 200, 80}});
    }

    QuestionLayer* open(int stageType, int sectionId, const std::string& sectionQuestion = "section question") {
        StageManager::StageData stage;
        stage.stageType = stageType;
        stage.question = "stage question";
        StageManager::SectionData section;
        section.sectionId = sectionId;
        section.question = sectionQuestion;
        auto* popup = QuestionLayer::create(context(), stage, section, true);
        popup->setPosition(320, 568);
        scene->addChild(popup);
        audio()->clear();
        return popup;
    }

};

TEST_F(QuestionLayerTest, TitleAndBodyFollowTheStageType) {
    struct Case {
        int stageType;
        const char* title;
        const char* body;
    };
    const Case cases[] = {{0, "第3問", "section question"}, {1, "第1問", "stage question"}, {2, nullptr, nullptr}};
    for (const auto& c : cases) {
        auto* popup = open(c.stageType, 3);
        if (!c.title) {
            EXPECT_EQ(popup->getTitleLabel(), nullptr);
            EXPECT_EQ(popup->getBodyLabel(), nullptr);
            EXPECT_NE(popup->getCloseButton(), nullptr);
            continue;
        }
        EXPECT_EQ(popup->getTitleLabel()->getString(), c.title) << c.stageType;
        EXPECT_EQ(popup->getBodyLabel()->getString(), c.body) << c.stageType;
    }
}

TEST_F(QuestionLayerTest, LongQuestionWrapsBelowTheTitle) {
    auto* popup = open(0, 1, std::string(300, 'q'));
    auto* body = popup->getBodyLabel();
    EXPECT_GT(body->getLineCount(), 1);
    EXPECT_LE(body->getContentSize().width, 600.0f - 80.0f);
    const engine::Rect title = popup->getTitleLabel()->getWorldBoundingBox();
    const engine::Rect background = popup->getBackground()->getWorldBoundingBox();
    EXPECT_NEAR(background.getMaxY() - title.getMaxY(), 20.0f, 0.01f);
    EXPECT_NEAR(title.getMinY() - body->getWorldBoundingBox().getMaxY(), 20.0f, 0.01f);
}

TEST_F(QuestionLayerTest, TouchesAreSwallowedUntilCloseReportsAndRemoves) {
    int below = 0;
    auto* under = engine::Button::create("image/popup/btn_close.png");
    under->setPosition(320, 568);
    under->addTouchEventListener([&](engine::Ref*, engine::Button::TouchEventType type) {
        if (type == engine::Button::TouchEventType::ENDED) ++below;
    });
    scene->addChild(under);
    auto* popup = open(0, 1);
    int closed = 0;
    popup->onClose = [&] { ++closed; };

    tap({320, 568});
    EXPECT_EQ(below, 0);
    EXPECT_EQ(closed, 0);
    // Released off the button: nothing.
    touch(popup->getCloseButton()->getWorldBoundingBox().origin + engine::Vec2(100, 40), {600, 1000});
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(effects().empty());

    tapNode(popup->getCloseButton());
    runFrame();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(effects(), std::vector<std::string>{"tap.mp3"});
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

}  // namespace
}  // namespace vornik::test
