#include "game/results/ResultFlow.h"

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/ads/RectangleOwners.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "game/content/StageManager.h"
#include "game/platform/NativeManager.h"
#include "game/play/DatePlay.h"
#include "game/play/IllustSprite.h"
#include "game/play/MojiPlay.h"
#include "game/play/Play.h"
#include "game/play/QuestionLayer.h"
#include "support/ContentDocument.h"
#include "support/GameFixture.h"
#include "support/NodeSearch.h"

namespace vornik::test {
using namespace ::game;
namespace {

using engine::Director;
using Place = NativeManager::RectanglePlace;

DateStage dateStage(int stageId) {
    return {.stageId = stageId, .gender = 2, .bg = "date_cafe.png", .clearScore = 2,
            .sections = {{.scores = {0, 1, 2, 2}}}};
}

// One stage of each mode, none followed by a playable stage of the next id: riddle 2 (two
// sections, each answered by a 60 x 60 box around (300, 200) of the demo's stage_02.png), word
// 3 spelling "かき" from the tiles か and き, date 9 and the branching date 28 (one question each,
// cleared by the third or fourth choice).
const std::string kDocument =
    ContentDocument()
        .chara(1, "t")
        .riddle({.stageId = 2, .stageName = "森", .illust = "stage_02.png", .sections = {
            {.sectionId = 1, .sectionName = "a", .answerX = 300, .answerY = 200},
            {.sectionId = 2, .sectionName = "b", .answerX = 300, .answerY = 200}}})
        .word({.stageId = 3, .stageName = "くだもの", .illust = "word_03.png", .answer = "こたえ",
               .answerImg = "word_03.png", .word = "かき", .tiles = {"か", "き"}})
        .date(dateStage(9))
        .date(dateStage(28))
        .json();

class ResultFlowTest : public GameTest {
protected:
    ResultFlowTest() {
        useDemoStrings();
        keepAdsAndPromptsAway();
        enableRectangles();
        installDocument(kDocument);
        // A scene below the play scene, as stage select would be.
        Director::getInstance()->runWithScene(engine::Scene::create());
        advanceFrames(1);
        checkAdsEveryFrame();
    }

    // Pushes the mode's scene and closes the question popup that briefs the player.
    template <class Mode>
    Mode* push(engine::Scene* scene, const char* className) {
        Director::getInstance()->pushScene(scene);
        advanceFrames(2);
        if (auto* question = dynamic_cast<QuestionLayer*>(findByClass("QuestionLayer"))) {
            tapNode(buttonWithImage(question, "popup/btn_close.png"));
            advanceFrames(1);
        }
        return dynamic_cast<Mode*>(findByClass(className));
    }

    // A section of the riddle, answered by a tap on or beside the answer's box.
    void answerRiddle(bool right, int section = 1) {
        Play* play = push<Play>(Play::createScene(context(), 2, section), "Play");
        ASSERT_NE(play, nullptr);
        const IllustSprite* view = play->getIllustView();
        const float zoom = view->getZoomScale();
        const engine::Vec2 origin = view->convertToWorldSpace(engine::Vec2());
        const float x = right ? 310.0f : 500.0f;
        const float y = right ? 190.0f : 500.0f;
        tap({origin.x + x * zoom, origin.y + IllustSprite::kViewHeight - y * zoom});
        advance(1.5f);  // the tap animation
    }

    // The word spelled in order, or backwards, and submitted.
    void answerWord(bool right) {
        MojiPlay* moji = push<MojiPlay>(MojiPlay::createScene(context(), 3), "MojiPlay");
        ASSERT_NE(moji, nullptr);
        const auto& tiles = moji->getLetterTiles();
        tapNode(tiles.at(right ? 0 : 1).button);
        tapNode(tiles.at(right ? 1 : 0).button);
        tapNode(buttonWithImage(moji, "moji/btn_ok.png"));
        advanceFrames(1);
    }

    // The date's one question answered with the best or the worst choice, then its result
    // popup's next button.
    void answerDate(int stage, bool right) {
        DatePlay* date = push<DatePlay>(DatePlay::createScene(context(), stage), "DatePlay");
        ASSERT_NE(date, nullptr);
        // The intro card is a black button over the play area; the choice boxes follow their tags.
        if (engine::Button* introCard = buttonWithImage(date, "moji/black.png")) tapNode(introCard);
        tapNode(allWithImage<engine::Button>(date, "date/choice.png").at(right ? 3 : 0));
        tapNode(buttonWithImage(date, "date/btn_decision.png"));
        engine::Node* result = findByClass("DateResultLayer");
        ASSERT_NE(result, nullptr);
        tapButton(result, "date/btn_next.png");
        advanceFrames(1);
    }
};

// Each mode's policy, read from what the player meets: the popup with the verdict and the
// rectangles it holds, what closing it leads to, what is stored, and where the follow-up's
// first button (next, or again) takes the player.
TEST_F(ResultFlowTest, EachModeLeadsFromItsVerdictThroughItsOwnPopups) {
    using Status = std::tuple<int, int, int>;  // stage, section, status afterwards
    constexpr int L = StageManager::Locked, P = StageManager::Playable, C = StageManager::Cleared;
    struct Case {
        const char* what;
        std::function<void()> answer;
        const char* verdictPopup;  ///< "" when the verdict shows none
        std::vector<int> heldWithVerdict;
        const char* followUp;  ///< the popup closing the verdict opens, or the scene reached
        std::vector<int> heldWithFollowUp;
        std::vector<Status> stored;
        const char* followUpButton;  ///< "" when the follow-up is a scene
        const char* leadsTo;         ///< what that button brings up
    };
    const int results = NativeManager::Results, retry = NativeManager::Retry;
    const Case cases[] = {
        {"riddle, right", [this] { answerRiddle(true); }, "ClearLayer", {results}, "NextLayer", {},
         {{2, 1, C}, {2, 2, P}}, "result/next/btn_next.png", "QuestionLayer"},
        {"riddle, wrong", [this] { answerRiddle(false); }, "MissLayer", {results}, "RetryLayer",
         {retry}, {{2, 1, L}, {2, 2, L}}, "result/retry/btn_again.png", "QuestionLayer"},
        {"word, right", [this] { answerWord(true); }, "ClearLayer", {results}, "NextLayer", {},
         {{3, 1, C}, {4, 1, P}}, "result/next/btn_next.png", "TextScene"},
        {"word, wrong", [this] { answerWord(false); }, "MissLayer", {results}, "RetryLayer",
         {retry}, {{3, 1, L}, {4, 1, L}}, "result/retry/btn_again.png", "MojiPlay"},
        // The date paced each answer's result popup: its clear comes without a rectangle and
        // leads straight to the next stage's scene.
        {"date, passed", [this] { answerDate(9, true); }, "ClearLayer", {}, "TextScene", {},
         {{9, 1, C}, {10, 1, P}}, "", ""},
        {"date, failed", [this] { answerDate(9, false); }, "MissLayer", {results},
         "DateRetryLayer", {retry}, {{9, 1, L}, {10, 1, L}}, "result/retry/btn_again.png", "DatePlay"},
        // The branching date's verdict opens one of its two endings at once.
        {"branching date, passed", [this] { answerDate(28, true); }, "", {}, "TextScene", {},
         {{28, 1, C}, {30, 1, P}, {29, 1, L}}, "", ""},
        {"branching date, failed", [this] { answerDate(28, false); }, "", {}, "TextScene", {},
         {{28, 1, L}, {29, 1, P}, {30, 1, L}}, "", ""},
    };
    auto held = [this] {
        std::vector<int> places;
        for (Place place : context().rectangleOwners().heldPlaces()) places.push_back(place);
        return places;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int stage : {2, 3, 4, 9, 10, 28, 29, 30}) {
            for (int section : {1, 2}) context().stageManager().setSectionStatus(stage, section, StageManager::Locked);
        }
        c.answer();
        const std::string verdict = c.verdictPopup;
        if (!verdict.empty()) {
            engine::Node* popup = findByClass(verdict);
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(held(), c.heldWithVerdict);
            tapButton(popup, "btn_close.png");
            advanceFrames(1);
        } else {
            EXPECT_EQ(findByClass("ClearLayer"), nullptr);
            EXPECT_EQ(findByClass("MissLayer"), nullptr);
        }
        const std::string button = c.followUpButton;
        if (button.empty()) advance(1.2f);  // the scene change
        engine::Node* followUp = findByClass(c.followUp);
        ASSERT_NE(followUp, nullptr) << c.followUp;
        EXPECT_EQ(held(), c.heldWithFollowUp);
        for (const auto& [stage, section, status] : c.stored) {
            EXPECT_EQ(context().stageManager().getSectionStatus(stage, section), status) << stage << "-" << section;
        }
        if (!button.empty()) {
            const size_t before = findAllByClass(c.leadsTo).size();
            tapButton(followUp, button);
            advance(1.2f);
            EXPECT_EQ(findByClass(c.followUp), nullptr);
            EXPECT_GE(findAllByClass(c.leadsTo).size(), before == 0 ? 1u : before) << c.leadsTo;
        }
        while (Director::getInstance()->getSceneCount() > 1) Director::getInstance()->popScene();
        advanceFrames(2);
    }
}

// A clear stores its section as cleared and opens the section that follows, in the stage or in
// the next one, whatever that held before; one the player has already cleared stays cleared.
TEST_F(ResultFlowTest, EachModesClearOpensWhatFollowsUnlessItIsCleared) {
    struct Case {
        const char* what;
        std::function<void()> answer;
        int stage, section;
        int nextStage, nextSection;
    };
    const Case cases[] = {
        {"riddle, first section", [this] { answerRiddle(true, 1); }, 2, 1, 2, 2},
        {"riddle, last section", [this] { answerRiddle(true, 2); }, 2, 2, 3, 1},
        {"word", [this] { answerWord(true); }, 3, 1, 4, 1},
        {"date", [this] { answerDate(9, true); }, 9, 1, 10, 1},
    };
    StageManager& stages = context().stageManager();
    for (const Case& c : cases) {
        for (const auto before : {StageManager::Locked, StageManager::Playable, StageManager::Cleared}) {
            SCOPED_TRACE(testing::Message() << c.what << ", what follows " << before << " before");
            stages.setSectionStatus(c.stage, c.section, StageManager::Locked);
            stages.setSectionStatus(c.nextStage, c.nextSection, before);
            c.answer();
            EXPECT_EQ(stages.getSectionStatus(c.stage, c.section), StageManager::Cleared);
            EXPECT_EQ(stages.getSectionStatus(c.nextStage, c.nextSection),
                      before == StageManager::Cleared ? StageManager::Cleared : StageManager::Playable);
            EXPECT_EQ(host.screens().back(),
                      "正解" + std::to_string(c.stage) + "_" + std::to_string(c.section));
            while (Director::getInstance()->getSceneCount() > 1) Director::getInstance()->popScene();
            advanceFrames(2);
        }
    }
}

// Every result popup a mode paces counts one result towards the result ad, on one counter for
// all scenes: each trapCount-th brings an interstitial, or with the trap switch a trap ad after
// the meter's delay; any other starts the scene's play-time measurement. The riddle and the word
// pace their clear and miss popups; the date paces each answer's result popup and its miss
// popup, not its clear, so a failed one-question date counts two results and a passed one one.
TEST_F(ResultFlowTest, EachModesResultAdsFollowTheTrapCount) {
    struct Answer {
        bool right;
        size_t adsShown;  ///< interstitials and trap ads during the answer
        bool measuring;   ///< the scene's play-time measurement running afterwards
    };
    struct Case {
        const char* what;
        std::function<void(bool right)> answer;
        const char* scene;
        int trapCount;
        bool trapOn;
        std::vector<Answer> answers;
    };
    auto riddle = [this](bool right) { answerRiddle(right); };
    auto word = [this](bool right) { answerWord(right); };
    auto date = [this](bool right) { answerDate(9, right); };
    const std::vector<Answer> everyResult = {{false, 1, false}, {true, 1, false}};
    const std::vector<Answer> everyThird = {{false, 0, true}, {true, 0, true}, {false, 1, false}, {true, 0, true}};
    // Results 1 and 2, then 3 (due), then 4 (the count has started again).
    const std::vector<Answer> dateEveryThird = {{false, 0, true}, {true, 1, false}, {true, 0, true}};
    const Case cases[] = {
        {"riddle, every result", riddle, "Play", 1, false, everyResult},
        {"riddle, every third", riddle, "Play", 3, false, everyThird},
        {"riddle, every third, trap ads", riddle, "Play", 3, true, everyThird},
        {"word, every result", word, "MojiPlay", 1, false, everyResult},
        {"word, every third", word, "MojiPlay", 3, false, everyThird},
        {"word, every third, trap ads", word, "MojiPlay", 3, true, everyThird},
        // Both of a failed date's results bring their interstitial.
        {"date, every result", date, "DatePlay", 1, false, {{false, 2, false}, {true, 1, false}}},
        // The miss popup's trap ad takes the place of the one its answer's result popup had on
        // its way: one trap ad comes.
        {"date, every result, trap ads", date, "DatePlay", 1, true, {{false, 1, false}, {true, 1, false}}},
        {"date, every third", date, "DatePlay", 3, false, dateEveryThird},
        {"date, every third, trap ads", date, "DatePlay", 3, true, dateEveryThird},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        context().gameManager().resetCounters();
        context().appInfo().trapCount = c.trapCount;
        context().appInfo().trapOn = c.trapOn;
        for (size_t i = 0; i < c.answers.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "answer " << i + 1);
            const Answer& expected = c.answers[i];
            const size_t interstitials = host.countOf("showInterstitial");
            c.answer(expected.right);
            advance(0.4f);  // past the 0.3 s trap-ad delay of an empty history
            EXPECT_EQ(host.countOf("showInterstitial") - interstitials + findAllByClass("TrapAd").size(),
                      expected.adsShown);
            const auto* play = dynamic_cast<const PlaySceneFrame*>(findByClass(c.scene));
            ASSERT_NE(play, nullptr);
            EXPECT_EQ(play->getMeter().isMeasuring(), expected.measuring);
            while (Director::getInstance()->getSceneCount() > 1) Director::getInstance()->popScene();
            advanceFrames(2);
        }
    }
}

}  // namespace
}  // namespace vornik::test
