/*
 * Opens the question popup with made-up stage and section data and checks its texts, its layout
 * and its handling of touches. Each test goes through open(), which puts the popup in the middle
 * of the fixture's scene and clears the recorded sounds, and then finds the parts by drawing order
 * or by image path. The stage and the section carry different question texts, so the text on
 * screen shows which of the two was used.
 */
#include "game/play/QuestionLayer.h"

#include <gtest/gtest.h>

#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "support/LayoutRelations.h"
#include "support/PopupFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

class QuestionLayerTest : public PopupTest {
protected:
    // The sizes matter to the layout checks: the wrapping test counts on a panel 600 wide.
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
        // Sounds made while opening are dropped here, so effects() later holds only what the
        // test's own touches caused.
        audio()->clear();
        return popup;
    }

    // The title is drawn before the question.
    static engine::Label* title(QuestionLayer* popup) { return findLabels(popup).at(0); }
    // Both lookups go by position in the label list, and at() throws if the label is missing. A
    // stage type without texts must therefore be checked with findLabels() and not through these
    // helpers.
    static engine::Label* body(QuestionLayer* popup) { return findLabels(popup).at(1); }
    static engine::Button* closeButton(QuestionLayer* popup) { return findButton(popup, "image/popup/btn_close.png"); }
};

TEST_F(QuestionLayerTest, TitleAndBodyFollowTheStageType) {
    struct Case {
        int stageType;
        const char* title;
        const char* body;
    };
    // Every case opens section 3. Type 0 puts that number in the title and shows the section's
    // question, type 1 shows number 1 with the stage's question, and type 2 has no labels at all
    // but keeps its close button.
    const Case cases[] = {{0, "第3問", "section question"}, {1, "第1問", "stage question"}, {2, nullptr, nullptr}};
    for (const auto& c : cases) {
        auto* popup = open(c.stageType, 3);
        if (!c.title) {
            EXPECT_TRUE(findLabels(popup).empty());
            EXPECT_NE(closeButton(popup), nullptr);
            continue;
        }
        ASSERT_EQ(findLabels(popup).size(), 2u) << c.stageType;
        EXPECT_EQ(title(popup)->getString(), c.title) << c.stageType;
        EXPECT_EQ(body(popup)->getString(), c.body) << c.stageType;
    }
}

TEST_F(QuestionLayerTest, LongQuestionWrapsBelowTheTitle) {
    // The 300 letters contain no space, so the label can only wrap by breaking inside the word.
    auto* popup = open(0, 1, std::string(300, 'q'));
    engine::Label* question = body(popup);
    EXPECT_GT(question->getLineCount(), 1);
    // The text may be at most 600 - 80 = 520 points wide on the 600-point panel.
    EXPECT_LE(question->getContentSize().width, 600.0f - 80.0f);
    const engine::Node* background = findByImage(popup, "image/popup/popup_big_bg.png");
    EXPECT_TRUE(topToBottom({title(popup), question, closeButton(popup)}));
    for (const engine::Node* label : {title(popup), question}) {
        EXPECT_TRUE(liesInside(label, background));
        EXPECT_TRUE(centredAcross(label, background));
    }
    // The close button stands under the panel, reaching below its edge.
    EXPECT_TRUE(centredAcross(closeButton(popup), background));
    // The y axis points up, so the smaller minimum is the lower edge.
    EXPECT_LT(closeButton(popup)->getWorldBoundingBox().getMinY(), background->getWorldBoundingBox().getMinY());
}

TEST_F(QuestionLayerTest, TouchesAreSwallowedUntilCloseReportsAndRemoves) {
    int below = 0;
    // This button is added before the popup and has the same centre, so a tap at (320, 568) would
    // reach it if the popup let touches through.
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
    touch(worldCentre(closeButton(popup)), {600, 1000});
    EXPECT_EQ(closed, 0);
    // The tap sound belongs to a completed press, so a release away from the button is silent as
    // well.
    EXPECT_TRUE(effects().empty());

    tapNode(closeButton(popup));
    // A frame is run before looking at the scene, so a removal that takes effect with the frame
    // has happened by then.
    runFrame();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(effects(), std::vector<std::string>{"tap.mp3"});
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

}  // namespace
}  // namespace vornik::test
