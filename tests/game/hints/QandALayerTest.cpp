/*
 * Plays through the questionnaire that a player answers to unlock a hint. The layer alternates
 * between a question with two answer buttons and a result page, whose next or end button leads on;
 * after the last question the end button runs the finish callback and the layer goes away. Answers
 * also advance a counter kept in the game manager, and when it reaches the configured threshold an
 * advertisement is shown. The fixture sets that threshold high, and the advertisement tests lower
 * it.
 */
#include "game/hints/QandALayer.h"

#include <gtest/gtest.h>

#include "engine/platform/SettingsStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/ads/PlayTimeMeter.h"
#include "game/ads/TrapAd.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "game/platform/NativeManager.h"
#include "support/PopupFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

// Writes images of known size, so that positions can be worked out in numbers, and fills the
// questionnaire settings before a layer is created.
class QandALayerTest : public PopupTest {
protected:
    QandALayerTest() {
        enableRectangles();
        writeImages({{"qa/bg.png", 640, 1136},
                     {"qa/qa_count.png", 100, 60},
                     {"qa/qa_message.png", 560, 300},
                     {"qa/btn_qa.png", 250, 90},
                     {"qa/btn_next.png", 250, 90},
                     {"qa/btn_end.png", 250, 90},
                     {"popup/btn_close.png", 200, 80}});
        AppInfo* info = &context().appInfo();
        // One item for three questions: the same item has to come up again each time, so the tests
        // know the text of every question.
        info->qaList = {{"朝はパン派？", "パン", "ごはん"}};
        info->questionNum = 3;
        // Far above the number of answers given in a test, so no advertisement gets in the way
        // unless a test lowers it.
        info->qaTrapCount = 100;
    }

    QandALayer* open() {
        // Leaving the questionnaire adds one to finished, so a test sees both that the callback
        // ran and how often.
        auto* layer = QandALayer::create(context(), [this] { ++finished; });
        scene->addChild(layer);
        return layer;
    }

    // Looks at direct children only. The cast yields null for a child of another class, which then
    // adds nothing.
    static int trapAds(engine::Node* node) {
        int count = 0;
        for (auto* child : node->getChildren()) count += dynamic_cast<TrapAd*>(child) ? 1 : 0;
        return count;
    }

    int finished = 0;
};

// The two answers stand side by side under the question's frame, 20 either side of the middle
// and 15 below the frame.
TEST_F(QandALayerTest, AnswerButtonsFlankTheMiddleUnderTheQuestion) {
    QandALayer* qa = open();
    const engine::Rect frame = qa->getMessageFrame()->getWorldBoundingBox();
    const engine::Rect yes = qa->getYesButton()->getWorldBoundingBox();
    const engine::Rect no = qa->getNoButton()->getWorldBoundingBox();
    // The middle of the 640 wide screen is 320, so the left button ends at 300 and the right one
    // starts at 340.
    EXPECT_FLOAT_EQ(yes.getMaxX(), 320.0f - 20.0f);
    EXPECT_FLOAT_EQ(no.getMinX(), 320.0f + 20.0f);
    EXPECT_FLOAT_EQ(yes.size.width, 250.0f);
    for (const engine::Rect& answer : {yes, no}) {
        EXPECT_FLOAT_EQ(answer.getMaxY(), frame.getMinY() - 15.0f);
    }
}

TEST_F(QandALayerTest, CountsEachQuestionAndEndsWithThanksAfterTheLast) {
    auto* qa = open();
    for (int question = 1; question <= 3; ++question) {
        EXPECT_EQ(qa->getCountLabel()->getString(), std::to_string(question) + "/3");
        EXPECT_EQ(qa->getTitleLabel()->getString(), "アンケート");
        EXPECT_EQ(qa->getQuestionLabel()->getString(), "朝はパン派？");
        EXPECT_TRUE(qa->getYesButton()->isVisible());
        EXPECT_EQ(qa->getNoButton()->getTitleText(), "ごはん");
        EXPECT_FALSE(qa->getNextButton()->isVisible());

        tapNode(qa->getNoButton());
        EXPECT_EQ(qa->getTitleLabel()->getString(), "回答結果");
        // On the result page the question label is reused for the chosen answer, here the text of
        // the no button.
        EXPECT_EQ(qa->getQuestionLabel()->getString(), "ごはん");
        EXPECT_FALSE(qa->getYesButton()->isVisible());
        EXPECT_FALSE(qa->getCountBadge()->isVisible());
        const bool last = question == 3;
        EXPECT_EQ(qa->getNextButton()->isVisible(), !last);
        EXPECT_EQ(qa->getEndButton()->isVisible(), last);
        EXPECT_EQ(qa->getCushionLabel()->getString(),
                  last ? "アンケートにご協力いただき\nありがとうございました！" : "次の質問をお答えください！");
        // The result page of question 3 offers the end button instead, so there is nothing to go
        // on to.
        if (!last) tapNode(qa->getNextButton());
    }
    // Rectangle 3 with every question, never hidden by the questionnaire.
    EXPECT_EQ(placesOf("showRectangle"), (std::vector<int>{3, 3, 3}));
    EXPECT_EQ(host.countOf("hideRectangle"), 0u);
    EXPECT_TRUE(effects().empty());

    tapNode(qa->getEndButton());
    runFrame();
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(QandALayerTest, AnswerAdsAreCountedAcrossQuestionnaires) {
    // Every second answer is due for an advertisement, and the count must outlive the layer. Three
    // answers a round make an odd number: the third answer of round one and the first of round two
    // form a pair.
    context().appInfo().qaTrapCount = 2;
    // With the trap switched off, a due advertisement is an interstitial.
    context().appInfo().trapOn = false;
    std::vector<size_t> interstitials;
    for (int round = 0; round < 2; ++round) {
        auto* qa = open();
        for (int question = 1; question <= 3; ++question) {
            tapNode(qa->getYesButton());
            // Stores the running total after each answer, so a step up marks the answer that
            // brought one: the second, fourth and sixth.
            interstitials.push_back(host.countOf("showInterstitial"));
            if (question < 3) tapNode(qa->getNextButton());
        }
        tapNode(qa->getEndButton());
        runFrame();
    }
    EXPECT_EQ(interstitials, (std::vector<size_t>{0, 1, 1, 2, 2, 3}));
    // Answers below the threshold measure, but the questionnaire never stores a duration.
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey(PlayTimeMeter::kQuestionnaireKey, "<none>"),
              "<none>");
}

TEST_F(QandALayerTest, TrapAdUsesTheQuestionnaireDelayAndHoldsTheWayOutUntilItAppears) {
    AppInfo* info = &context().appInfo();
    // A threshold of 1 makes the very first answer due.
    info->qaTrapCount = 1;
    info->trapOn = true;
    // The play scenes' list would give a 3 s delay; the questionnaire's own list is empty.
    info->trapTimings = {{1.0f, 3.0f}};
    engine::SettingsStore::getInstance()->setStringForKey(PlayTimeMeter::kPlayKey, "5,5,5");

    auto* qa = open();
    tapNode(qa->getYesButton());
    EXPECT_TRUE(qa->hasPendingAd());
    EXPECT_FALSE(qa->getNextButton()->isTouchEnabled());
    // The button is switched off while the advertisement is pending, so the tap must leave the
    // questionnaire at question 1.
    tapNode(qa->getNextButton());
    EXPECT_EQ(qa->getQuestionCount(), 1);

    // The two steps bracket the delay: nothing after 0.25 s, the trap ad after 0.35 s. A 3 s delay
    // would fail the second check.
    advance(0.25f);
    EXPECT_EQ(trapAds(qa), 0);
    advance(0.1f);
    ASSERT_EQ(trapAds(qa), 1);
    EXPECT_TRUE(qa->getNextButton()->isTouchEnabled());
    EXPECT_TRUE(qa->getEndButton()->isTouchEnabled());
    EXPECT_EQ(host.countOf("showInterstitial"), 0u);
    // Showing the advertisement starts the shared count of answers again.
    EXPECT_EQ(context().gameManager().qaTrapCounter, 0);

    // The trap ad covers the questionnaire until it is closed.
    tapNode(qa->getNextButton());
    EXPECT_EQ(qa->getQuestionCount(), 1);
}

TEST_F(QandALayerTest, WithoutItemsThePlayerCanLeaveAndTheHintIsStillUnlocked) {
    // With no item to ask, the layer opens straight on the thanks page. No rectangle is requested,
    // since that goes with a question, and the end button still runs the finish callback.
    context().appInfo().qaList.clear();
    auto* qa = open();
    EXPECT_FALSE(qa->getYesButton()->isVisible());
    EXPECT_FALSE(qa->getNextButton()->isVisible());
    EXPECT_TRUE(qa->getEndButton()->isVisible());
    EXPECT_EQ(qa->getCushionLabel()->getString(), "アンケートにご協力いただき\nありがとうございました！");
    EXPECT_EQ(host.countOf("showRectangle"), 0u);
    tapNode(qa->getEndButton());
    runFrame();
    EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace vornik::test
