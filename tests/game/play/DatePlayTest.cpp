// The date scene driven headless: choose, rethink and decide, the total against the clear
// score, the retry that keeps the total, the branching date, the intro card, the profile
// and the status button beside the review prompt, and the date's ad pacing.

#include "game/play/DatePlay.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "game/content/StageManager.h"
#include "game/menus/ReviewDialog.h"
#include "game/platform/NativeManager.h"
#include "game/results/ClearLayer.h"
#include "game/results/DateResultLayer.h"
#include "game/results/DateRetryLayer.h"
#include "game/results/MissLayer.h"
#include "support/ContentDocument.h"
#include "support/GameFixture.h"
#include "support/NodeSearch.h"
#include "support/TestPng.h"

namespace vornik::test {
using namespace ::game;
namespace {

using engine::Director;

// Date stages 9 (two questions, clear 3), 28 (one question, clear 2) and 16 (no questions).
const std::string kDocument =
    ContentDocument()
        .story(9, "カフェの話", "")
        .chara(1, "カフェめぐりが好き")
        .date({.stageId = 9, .clearScore = 3, .sections = {
            {.sectionId = 1, .question = "なに飲む？", .scores = {2, 1, 0, 2}},
            {.sectionId = 2, .question = "半分こする？", .scores = {0, 1, 2, 1}}}})
        .date({.stageId = 28, .gender = 2, .clearScore = 2, .sections = {{.question = "最後に", .scores = {0, 1, 2, 2}}}})
        .date({.stageId = 16})
        .json();

class DatePlayTest : public GameTest {
protected:
    DatePlayTest() {
        useDemoStrings();
        // Plain pictures of the test's own for the date's scenery and the stories and riddles around it.
        writePicture("date/date_bg.png", makePng(640, 1136));
        writePicture("text/story.png", makePng(640, 1136));
        writePicture("illust/riddle.png", makePng(720, 1080));
        keepAdsAndPromptsAway();
        enableRectangles();
        installDocument(kDocument);
        checkAdsEveryFrame();
    }

    // Answers both questions of stage 9 with no points and goes on from each result at once,
    // which leaves the date missed.
    void missTheDate(DatePlay* date) {
        answerAndGoOn(date, 2);
        answerAndGoOn(date, 0);
    }

    size_t showsOf(NativeManager::RectanglePlace place) const {
        const std::vector<int> places = placesOf("showRectangle");
        return static_cast<size_t>(std::count(places.begin(), places.end(), static_cast<int>(place)));
    }

    // The date's nodes, by their pictures. The intro card: a black button over the play area
    // until it is tapped away.
    static engine::Button* introCard(DatePlay* date) { return buttonWithImage(date, "moji/black.png"); }
    // The four choice boxes, in the order of their tags.
    static std::vector<engine::Button*> choiceBoxes(DatePlay* date) {
        return allWithImage<engine::Button>(date, "date/choice.png");
    }
    static engine::Button* decisionButton(DatePlay* date) { return buttonWithImage(date, "date/btn_decision.png"); }
    static engine::Button* rethinkButton(DatePlay* date) { return buttonWithImage(date, "date/btn_rethink.png"); }
    // The one label on the question bubble.
    static engine::Label* questionText(DatePlay* date) {
        const std::vector<engine::Label*> labels = findLabels(buttonWithImage(date, "date/bg_question.png"));
        EXPECT_EQ(labels.size(), 1u);
        return labels.empty() ? nullptr : labels.front();
    }
    // The profile's shade: the black picture over the play area that is not the intro card.
    static engine::Node* profileShade(DatePlay* date) {
        const std::vector<engine::Node*> shades = findAll(date, [](engine::Node* node) {
            return dynamic_cast<engine::Button*>(node) == nullptr &&
                   node->getDescriptionImage().find("moji/black.png") != std::string::npos;
        });
        EXPECT_LE(shades.size(), 1u);
        return shades.empty() ? nullptr : shades.front();
    }

    // Opens the date and taps its intro card away.
    DatePlay* start(int stage) {
        showScene([this, stage] { return DatePlay::createScene(context(), stage); });
        readStoryOverlay();
        auto* date = dynamic_cast<DatePlay*>(findByClass("DatePlay"));
        if (engine::Button* card = introCard(date)) tapNode(card);
        return date;
    }

    // Taps through the story overlay of a fresh start until it has gone.
    void readStoryOverlay() {
        for (int page = 0; page < 10; ++page) {
            engine::Node* overlay = findByClass("TextLayer");
            if (!overlay || overlay->getChildren().empty()) return;
            tap(engine::Vec2(320.0f, 300.0f));
            advance(0.1f);
        }
    }

    // Taps a choice and confirms it.
    void answer(DatePlay* date, int choice) {
        tapNode(choiceBoxes(date).at(static_cast<size_t>(choice)));
        tapNode(decisionButton(date));
    }

    // Confirms a choice and goes on from its result popup.
    void answerAndGoOn(DatePlay* date, int choice) {
        answer(date, choice);
        auto* result = dynamic_cast<DateResultLayer*>(findByClass("DateResultLayer"));
        ASSERT_NE(result, nullptr);
        engine::Node* next = buttonWithImage(result, "date/btn_next.png");
        ASSERT_NE(next, nullptr);
        tapNode(next);
        advanceFrames(1);
    }

    // The direct child of the node that is a label showing the text, nullptr when there is none.
    static engine::Label* labelShowing(engine::Node* parent, const std::string& text) {
        for (engine::Node* child : parent->getChildren()) {
            auto* label = dynamic_cast<engine::Label*>(child);
            if (label && label->getString() == text) return label;
        }
        return nullptr;
    }

    // The effects the action plays.
    std::vector<std::string> effectsOf(const std::function<void()>& action) {
        audio()->clear();
        action();
        return effects();
    }

    static std::vector<bool> choicesShown(DatePlay* date) {
        std::vector<bool> shown;
        for (const engine::Button* choice : choiceBoxes(date)) shown.push_back(choice->isVisible());
        return shown;
    }
};

TEST_F(DatePlayTest, IntroCardNamesTheStageAndCharacterUntilTapped) {
    showScene([this] { return DatePlay::createScene(context(), 9); });
    readStoryOverlay();
    auto* date = dynamic_cast<DatePlay*>(findByClass("DatePlay"));
    ASSERT_NE(date, nullptr);
    ASSERT_NE(introCard(date), nullptr);
    const std::string tree = dump();
    for (const char* text : {"カフェの話", "ミカ", "22歳", "なに飲む？"}) {
        EXPECT_NE(tree.find(std::string("text=\"") + text), std::string::npos) << text;
    }
    tapNode(choiceBoxes(date)[0]);  // under the card: the card takes the touch
    EXPECT_EQ(introCard(date), nullptr);
    EXPECT_FALSE(decisionButton(date)->isVisible());
    EXPECT_TRUE(host.screens().empty());  // the date sends no screen name at set-up
}

// Positions in the play area's picture (W x H) and inside each picture, whatever the pictures'
// own sizes: the intro card's three lines, the question in its bubble, the four choices with
// their texts, the decision pair, and the profile's title and close button on its frame.
TEST_F(DatePlayTest, TextsAndButtonsStandWhereTheDateLayoutPutsThem) {
    showScene([this] { return DatePlay::createScene(context(), 9); });
    readStoryOverlay();
    auto* date = dynamic_cast<DatePlay*>(findByClass("DatePlay"));
    ASSERT_NE(date, nullptr);
    const engine::Vec2 middle(0.5f, 0.5f);
    const engine::Vec2 middleTop(0.5f, 1.0f);
    const engine::Color4B ink{10, 10, 10, 255};

    engine::Button* card = introCard(date);
    ASSERT_NE(card, nullptr);
    const engine::Size cardSize = card->getContentSize();
    struct Line {
        const char* text;
        float above;
        float fontSize;
    };
    for (const Line& line : {Line{"カフェの話", 250, 50}, Line{"ミカ", 100, 40}, Line{"22歳", 40, 40}}) {
        SCOPED_TRACE(line.text);
        engine::Label* label = labelShowing(card, line.text);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getPosition(), engine::Vec2(cardSize.width / 2, cardSize.height / 2 + line.above));
        EXPECT_FLOAT_EQ(label->getFontSize(), line.fontSize);
        EXPECT_EQ(label->getAnchorPoint(), middle);
        EXPECT_EQ(label->getTextColor(), engine::Color4B::WHITE);
    }
    tapNode(card);

    engine::Label* question = questionText(date);
    engine::Node* bubble = question->getParent();
    ASSERT_NE(bubble, nullptr);
    EXPECT_NE(bubble->getDescriptionImage().find("date/bg_question.png"), std::string::npos);
    engine::Node* area = bubble->getParent();
    ASSERT_NE(area, nullptr);
    const engine::Size size = area->getContentSize();
    const float w = size.width / 2;
    const float h = size.height / 2;
    EXPECT_EQ(bubble->getPosition(), engine::Vec2(w, h + 350));
    EXPECT_EQ(question->getPosition(), engine::Vec2(240, 185));
    EXPECT_EQ(question->getAnchorPoint(), middleTop);
    EXPECT_FLOAT_EQ(question->getFontSize(), 23.0f);
    EXPECT_EQ(question->getTextColor(), ink);

    const engine::Vec2 choiceAt[] = {{w - 150, h - 140}, {w + 150, h - 140}, {w - 150, h - 360}, {w + 150, h - 360}};
    const char* texts[] = {"a", "b", "c", "d"};
    const std::vector<engine::Button*> choices = choiceBoxes(date);
    ASSERT_EQ(choices.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        engine::Button* choice = choices[i];
        EXPECT_EQ(choice->getParent(), area);
        EXPECT_EQ(choice->getPosition(), choiceAt[i]);
        EXPECT_EQ(choice->getTag(), static_cast<int>(i));
        // One label, its text centred in the box, whatever the box's picture measures.
        const std::vector<engine::Label*> labels = findLabels(choice);
        ASSERT_EQ(labels.size(), 1u);
        const engine::Label* label = labels.front();
        ASSERT_EQ(label->getParent(), choice);
        EXPECT_EQ(label->getString(), texts[i]);
        const engine::Size box = choice->getContentSize();
        EXPECT_EQ(label->getPosition(), engine::Vec2(box.width / 2, box.height / 2));
        EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(label->getFontSize(), 27.0f);
        EXPECT_EQ(label->getTextColor(), ink);
    }
    EXPECT_EQ(decisionButton(date)->getPosition(), engine::Vec2(w + 155, h - 40));
    EXPECT_EQ(rethinkButton(date)->getPosition(), engine::Vec2(w - 155, h - 40));

    tapNode(buttonWithImage(date, "date/btn_status.png"));
    engine::Node* profile = profileShade(date);
    ASSERT_NE(profile, nullptr);
    auto* frame = withImage(profile, "date/word_frame.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getPosition(), engine::Vec2(w, h));
    const engine::Size box = frame->getContentSize();
    engine::Label* title = labelShowing(frame, "ミカ (22歳)");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getPosition(), engine::Vec2(box.width / 2, box.height / 2 + 75));
    EXPECT_EQ(title->getAnchorPoint(), middle);
    EXPECT_FLOAT_EQ(title->getFontSize(), 30.0f);
    engine::Button* close = buttonWithImage(frame, "popup/btn_close.png");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getParent(), frame);
    EXPECT_EQ(close->getPosition(), engine::Vec2(box.width / 2, box.height / 2 - 180));
}

// Every button of the date plays the tap sound when released; the intro card goes silently.
TEST_F(DatePlayTest, TheDatesButtonsPlayTheTapSound) {
    showScene([this] { return DatePlay::createScene(context(), 9); });
    readStoryOverlay();
    auto* date = dynamic_cast<DatePlay*>(findByClass("DatePlay"));
    ASSERT_NE(date, nullptr);
    const std::vector<std::string> tapSound{"tap.mp3"};
    EXPECT_TRUE(effectsOf([&] { tapNode(introCard(date)); }).empty());
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(effectsOf([&] { tapNode(choiceBoxes(date)[i]); }), tapSound);
        EXPECT_EQ(effectsOf([&] { tapNode(rethinkButton(date)); }), tapSound);
    }
    EXPECT_EQ(effectsOf([&] { tapNode(buttonWithImage(date, "date/btn_status.png")); }), tapSound);
    EXPECT_EQ(effectsOf([&] { tapNode(buttonWithImage(profileShade(date), "popup/btn_close.png")); }), tapSound);
    tapNode(choiceBoxes(date)[0]);
    const std::vector<std::string> decided = effectsOf([&] { tapNode(decisionButton(date)); });
    ASSERT_FALSE(decided.empty());
    EXPECT_EQ(decided.front(), "tap.mp3");
}

TEST_F(DatePlayTest, ChoosingThenRethinkingAddsNothing) {
    DatePlay* date = start(9);
    ASSERT_NE(date, nullptr);
    tapNode(choiceBoxes(date)[2]);
    EXPECT_EQ(choicesShown(date), std::vector<bool>(4, false));
    EXPECT_TRUE(decisionButton(date)->isVisible());
    EXPECT_TRUE(rethinkButton(date)->isVisible());

    tapNode(rethinkButton(date));
    EXPECT_EQ(choicesShown(date), std::vector<bool>(4, true));
    EXPECT_FALSE(decisionButton(date)->isVisible());
    EXPECT_EQ(date->getTotalScore(), 0);

    answer(date, 1);
    EXPECT_EQ(date->getTotalScore(), 1);
    EXPECT_NE(findByClass("DateResultLayer"), nullptr);
    EXPECT_EQ(placesOf("showRectangle"), std::vector<int>{NativeManager::Results});
}

TEST_F(DatePlayTest, ResultLeadsToTheNextQuestionWithFreshChoices) {
    DatePlay* date = start(9);
    ASSERT_NE(date, nullptr);
    answerAndGoOn(date, 0);
    EXPECT_EQ(date->getQuestionIndex(), 1);
    EXPECT_EQ(questionText(date)->getString(), "半分こする？");
    EXPECT_EQ(choicesShown(date), std::vector<bool>(4, true));
    EXPECT_FALSE(decisionButton(date)->isVisible());
    EXPECT_EQ(findByClass("DateResultLayer"), nullptr);
}

TEST_F(DatePlayTest, TotalEqualToClearScoreClearsWithoutAnotherAd) {
    DatePlay* date = start(9);
    ASSERT_NE(date, nullptr);
    answerAndGoOn(date, 0);  // 2
    answerAndGoOn(date, 1);  // 1: exactly the clear score
    auto* clear = dynamic_cast<ClearLayer*>(findByClass("ClearLayer"));
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(context().stageManager().getSectionStatus(9, 1), StageManager::Cleared);
    EXPECT_EQ(context().stageManager().getSectionStatus(10, 1), StageManager::Playable);
    EXPECT_EQ(host.screens().back(), "正解9_1");
    // Rectangle 3 came with the two result popups only; the clear popup paces nothing.
    EXPECT_EQ(placesOf("showRectangle"), (std::vector<int>{NativeManager::Results, NativeManager::Results}));
    EXPECT_EQ(context().gameManager().trapCounter, 2);

    tapButton(clear, "result/clear/btn_close.png");
    EXPECT_EQ(context().gameManager().interstitialCounter, 0);  // the date's next step counts none
    advance(1.2f);
    EXPECT_EQ(findByClass("DatePlay"), nullptr);
    EXPECT_NE(findByClass("TextScene"), nullptr);  // stage 10 has no playable record
}

TEST_F(DatePlayTest, MissRetriesFromTheFirstQuestionKeepingTheTotal) {
    context().gameManager().interstitialCounter = 1;
    context().appInfo().interstitialCount = 2;  // shared with the other scenes' popups
    DatePlay* date = start(9);
    ASSERT_NE(date, nullptr);
    answerAndGoOn(date, 2);  // 0
    answerAndGoOn(date, 0);  // 0
    ASSERT_NE(findByClass("MissLayer"), nullptr);
    EXPECT_EQ(host.screens().back(), "不正解9_0");
    EXPECT_EQ(context().stageManager().getSectionStatus(9, 1), StageManager::Locked);

    closeVerdict("MissLayer");
    auto* retry = dynamic_cast<DateRetryLayer*>(findByClass("DateRetryLayer"));
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(host.callsOf("showInterstitial").size(), 1u);
    EXPECT_EQ(context().gameManager().interstitialCounter, 0);
    tapNode(buttonWithImage(retry, "result/retry/btn_again.png"));
    advanceFrames(1);
    EXPECT_EQ(findByClass("DateRetryLayer"), nullptr);
    EXPECT_EQ(date->getQuestionIndex(), 0);
    EXPECT_EQ(questionText(date)->getString(), "なに飲む？");
    EXPECT_EQ(choicesShown(date), std::vector<bool>(4, true));

    answerAndGoOn(date, 0);  // 2
    answerAndGoOn(date, 1);  // 1 + 0 from before: 3
    EXPECT_EQ(date->getTotalScore(), 3);
    EXPECT_NE(findByClass("ClearLayer"), nullptr);
}

// The date retry popup lets touches through to the scene: the decision of the last answer
// must not be there to be taken again for more points.
TEST_F(DatePlayTest, DecidedAnswerCannotBeDecidedAgainFromUnderTheRetryPopup) {
    DatePlay* date = start(9);
    ASSERT_NE(date, nullptr);
    answerAndGoOn(date, 2);  // 0
    answerAndGoOn(date, 1);  // 1: two short of the clear score
    closeVerdict("MissLayer");
    ASSERT_NE(findByClass("DateRetryLayer"), nullptr);
    EXPECT_FALSE(decisionButton(date)->isVisible());
    EXPECT_FALSE(rethinkButton(date)->isVisible());
    tapNode(decisionButton(date));
    advanceFrames(1);
    EXPECT_EQ(date->getTotalScore(), 1);
    EXPECT_EQ(findByClass("DateResultLayer"), nullptr);
}

TEST_F(DatePlayTest, BranchingDateOpensOneOfTwoEndings) {
    struct Case {
        int choice;
        int story;
        StageManager::StageStatus branchStatus;
        StageManager::StageStatus otherEnding;
    };
    const Case cases[] = {
        {1, 29, StageManager::Locked, StageManager::Locked},   // 1 < 2: the failed branch
        {2, 30, StageManager::Cleared, StageManager::Locked},  // 2 reaches the clear score
    };
    for (const Case& c : cases) {
        for (int stage : {28, 29, 30}) context().stageManager().setSectionStatus(stage, 1, StageManager::Locked);
        host.clear();
        DatePlay* date = start(28);
        ASSERT_NE(date, nullptr);
        answerAndGoOn(date, c.choice);
        EXPECT_EQ(findByClass("ClearLayer"), nullptr);
        EXPECT_EQ(findByClass("MissLayer"), nullptr);
        EXPECT_EQ(context().stageManager().getSectionStatus(28, 1), c.branchStatus) << c.story;
        EXPECT_EQ(context().stageManager().getSectionStatus(c.story, 1), StageManager::Playable) << c.story;
        EXPECT_EQ(context().stageManager().getSectionStatus(c.story == 29 ? 30 : 29, 1), c.otherEnding) << c.story;
        const bool passed = c.story == 30;
        const auto screens = host.screens();
        EXPECT_EQ(std::count(screens.begin(), screens.end(), "正解28_1"), passed ? 1 : 0) << c.story;
        advance(1.2f);
        EXPECT_NE(findByClass("TextScene"), nullptr) << c.story;
    }
}

// Stage 28's passing branch counts a right answer first played and reports the retention
// threshold the cleared riddle sections reach; the failing branch does neither.
TEST_F(DatePlayTest, OnlyTheBranchingDatesPassCountsTheRightAnswerAndReportsRetention) {
    // The question's own id is 2, so the result popups mark (group, 28, 2) played, not the
    // stage's (group, 28, 1) that the clear counts.
    installDocument(ContentDocument()
                        .riddle({.stageId = 2, .stageName = "森", .sections = {
                            {.sectionId = 1, .answerX = 1, .answerY = 1, .answerW = 1, .answerH = 1}}})
                        .date({.stageId = 28, .gender = 2, .clearScore = 2, .sections = {
                            {.sectionId = 2, .question = "最後に", .scores = {0, 1, 2, 2}}}})
                        .json());
    context().stageManager().setSectionStatus(2, 1, StageManager::Cleared);  // one cleared riddle section
    context().appInfo().cpeStageIds = {1, 2};
    for (const bool pass : {false, true}) {
        SCOPED_TRACE(pass);
        host.clear();
        DatePlay* date = start(28);
        ASSERT_NE(date, nullptr);
        const int group = date->getStageData().groupId;
        answerAndGoOn(date, pass ? 2 : 1);
        EXPECT_EQ(context().gameManager().getCountOfRightAnswer(group), pass ? 1 : 0);
        EXPECT_EQ(context().gameManager().isFirstPlayThisStage(group, 28, 1), !pass);
        const auto reports = host.callsOf("sendRetention");
        ASSERT_EQ(reports.size(), pass ? 1u : 0u);
        if (pass) {
            EXPECT_EQ(stringArg(reports[0], 0), "1clear");
        }
        EXPECT_EQ(engine::SettingsStore::getInstance()->getBoolForKey("RetentionSended_1", false), pass);
        advance(1.2f);
        ASSERT_NE(findByClass("TextScene"), nullptr);
        Director::getInstance()->popScene();
        advanceFrames(1);
    }
}

TEST_F(DatePlayTest, StatusButtonOpensTheProfileWhileTheReviewPromptIsUp) {
    context().appInfo().reviewCount = 1;
    DatePlay* date = start(9);
    ASSERT_NE(date, nullptr);
    ASSERT_NE(findByClass("ReviewDialog"), nullptr);
    for (const char* image : {"play/btn_back.png", "play/btn_config.png"}) {
        const engine::Button* button = buttonWithImage(date, image);
        ASSERT_NE(button, nullptr) << image;
        EXPECT_FALSE(button->isTouchEnabled() && button->isEnabled()) << image;
    }
    EXPECT_EQ(buttonWithImage(date, "play/btn_hint.png"), nullptr);

    tapNode(choiceBoxes(date)[2]);  // a question is pending
    ASSERT_TRUE(decisionButton(date)->isVisible());
    tapNode(buttonWithImage(date, "date/btn_status.png"));
    engine::Node* profile = profileShade(date);
    ASSERT_NE(profile, nullptr);
    const std::string tree = dump();
    EXPECT_NE(tree.find("text=\"ミカ (22歳)\""), std::string::npos);
    EXPECT_NE(tree.find("text=\"カフェめぐりが好き\""), std::string::npos);

    ASSERT_NE(withImage(profile, "date/word_frame.png"), nullptr);
    tapNode(buttonWithImage(profile, "popup/btn_close.png"));
    advanceFrames(1);
    EXPECT_EQ(profileShade(date), nullptr);
    EXPECT_EQ(withImage(date, "date/word_frame.png"), nullptr);
    EXPECT_TRUE(decisionButton(date)->isVisible());  // the pending choice is untouched
}

TEST_F(DatePlayTest, ResultAdsPaceOnDateResultsAndMissesOnly) {
    AppInfo* info = &context().appInfo();
    info->trapCount = 3;
    info->trapOn = true;
    DatePlay* date = start(9);
    ASSERT_NE(date, nullptr);
    answerAndGoOn(date, 2);  // result 1: measured
    answer(date, 2);         // result 2: measured, the next result pops the ad
    EXPECT_TRUE(date->getMeter().isMeasuring());
    engine::Node* next = buttonWithImage(findByClass("DateResultLayer"), "date/btn_next.png");
    ASSERT_NE(next, nullptr);
    tapNode(next);
    advanceFrames(1);
    ASSERT_NE(findByClass("MissLayer"), nullptr);  // result 3: the trap ad is pending
    EXPECT_TRUE(date->hasPendingAd());
    EXPECT_EQ(context().gameManager().trapCounter, 0);
    // The measurement from the last date result ends with the miss popup.
    advance(0.1f);
    auto* miss = dynamic_cast<MissLayer*>(findByClass("MissLayer"));
    ASSERT_NE(miss, nullptr);
    tapButton(miss, "result/miss/btn_close.png");
    EXPECT_FALSE(date->hasPendingAd());
    const std::string stored = engine::SettingsStore::getInstance()->getStringForKey("arr_time_measurement", "");
    const auto point = stored.find('.');
    ASSERT_NE(point, std::string::npos) << stored;
    EXPECT_EQ(stored.size() - point - 1, 16u) << stored;
    EXPECT_EQ(stored.find_first_not_of("0123456789."), std::string::npos) << stored;
    // From the second result to the close: one frame and 0.1 s of game time.
    EXPECT_NEAR(std::stod(stored), 0.1 + 1.0 / 60, 1.0 / 60) << stored;
    advance(1.0f);
    EXPECT_EQ(findByClass("TrapAd"), nullptr);  // closed before its delay ran out
}

TEST_F(DatePlayTest, DateResultNextKeepsAPendingTrapAd) {
    AppInfo* info = &context().appInfo();
    info->trapCount = 1;
    info->trapOn = true;
    DatePlay* date = start(9);
    ASSERT_NE(date, nullptr);
    answerAndGoOn(date, 0);
    EXPECT_FALSE(date->getMeter().isMeasuring());
    advance(0.5f);  // the delay with no stored times is 0.3 s
    EXPECT_NE(findByClass("TrapAd"), nullptr);
}

// The trap ad of the second result is still on its way when the date ends in a miss whose own
// result brings no ad: the handle is kept, so closing the miss popup still stops it.
TEST_F(DatePlayTest, ClosingTheMissPopupStopsATrapAdAnEarlierResultLeftOnItsWay) {
    AppInfo* info = &context().appInfo();
    info->trapCount = 2;
    info->trapOn = true;
    DatePlay* date = start(9);
    ASSERT_NE(date, nullptr);
    missTheDate(date);  // results 1 and 2; the second one's trap ad is due after 0.3 s
    ASSERT_NE(findByClass("MissLayer"), nullptr);  // result 3, below the threshold again
    EXPECT_TRUE(date->hasPendingAd());
    closeVerdict("MissLayer");
    advance(1.0f);
    EXPECT_NE(findByClass("DateRetryLayer"), nullptr);
    EXPECT_EQ(findByClass("TrapAd"), nullptr);
    EXPECT_EQ(showsOf(NativeManager::TrapAd), 0u);
}

// Back while a result's trap ad is on its way: the ad belongs to the scene being left, so it is
// never built during the fade, and no rectangle or hidden banner is left over stage selection.
TEST_F(DatePlayTest, BackWhileATrapAdIsOnItsWayBuildsNoTrapAdOnTheLeavingScene) {
    AppInfo* info = &context().appInfo();
    info->trapCount = 1;
    info->trapOn = true;
    DatePlay* date = start(9);
    ASSERT_NE(date, nullptr);
    answerAndGoOn(date, 2);
    ASSERT_TRUE(date->hasPendingAd());
    tapNode(buttonWithImage(date, "play/btn_back.png"));
    advance(1.5f);
    ASSERT_NE(findByClass("StageSelect"), nullptr);
    EXPECT_EQ(showsOf(NativeManager::TrapAd), 0u);
    EXPECT_EQ(host.callsOf("showFooterBanner").size(), host.callsOf("hideFooterBanner").size());
}

// The date retry popup guards the scene below like every popup: neither the header's back nor
// its settings button works under it, and its list button takes place 2 away with it.
TEST_F(DatePlayTest, TheDateRetryPopupKeepsTheHeaderAwayUntilItsListButtonLeaves) {
    DatePlay* date = start(9);
    ASSERT_NE(date, nullptr);
    missTheDate(date);
    closeVerdict("MissLayer");
    auto* retry = dynamic_cast<DateRetryLayer*>(findByClass("DateRetryLayer"));
    ASSERT_NE(retry, nullptr);
    tapNode(buttonWithImage(date, "play/btn_config.png"));
    tapNode(buttonWithImage(date, "play/btn_back.png"));
    advance(1.0f);
    EXPECT_EQ(findByClass("ConfigLayer"), nullptr);
    ASSERT_NE(findByClass("DateRetryLayer"), nullptr);
    EXPECT_EQ(showsOf(NativeManager::Settings), 0u);

    const std::vector<int> hiddenBefore = placesOf("hideRectangle");
    tapNode(buttonWithImage(retry, "result/retry/btn_list.png"));
    // Place 2 goes with the tap itself, once, not at the end of the fade.
    std::vector<int> hiddenByList = placesOf("hideRectangle");
    hiddenByList.erase(hiddenByList.begin(), hiddenByList.begin() + static_cast<long>(hiddenBefore.size()));
    EXPECT_EQ(hiddenByList, std::vector<int>{NativeManager::Retry});
    advance(1.2f);
    ASSERT_NE(findByClass("StageSelect"), nullptr);
    EXPECT_EQ(placesOf("hideRectangle").back(), NativeManager::Retry);
}

TEST_F(DatePlayTest, DateWithoutQuestionsOffersNothingAndCanBeLeft) {
    DatePlay* date = start(16);
    ASSERT_NE(date, nullptr);
    EXPECT_EQ(choicesShown(date), std::vector<bool>(4, false));
    EXPECT_EQ(questionText(date)->getString(), "");
    EXPECT_EQ(context().stageManager().getSectionStatus(16, 1), StageManager::Locked);
    EXPECT_TRUE(host.screens().empty());
    tapNode(buttonWithImage(date, "play/btn_back.png"));
    advance(1.2f);
    EXPECT_NE(findByClass("StageSelect"), nullptr);
}

TEST_F(DatePlayTest, HugeScoresStopAtTheTopOfTheRangeInsteadOfWrapping) {
    installDocument(ContentDocument()
                        .date({.stageId = 17, .clearScore = INT32_MAX, .sections = {
                            {.sectionId = 1, .question = "一", .scores = {INT32_MAX, 0, 0, 0}},
                            {.sectionId = 2, .question = "二", .scores = {INT32_MAX, 0, 0, 0}}}})
                        .json());
    DatePlay* date = start(17);
    ASSERT_NE(date, nullptr);
    answerAndGoOn(date, 0);
    answerAndGoOn(date, 0);
    EXPECT_EQ(date->getTotalScore(), INT32_MAX);
    EXPECT_NE(findByClass("ClearLayer"), nullptr);
    EXPECT_EQ(findByClass("MissLayer"), nullptr);
}

}  // namespace
}  // namespace vornik::test
