#include "game/play/Play.h"

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "engine/event/EventDispatcher.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "game/content/StageManager.h"
#include "game/hints/HintDialogLayer.h"
#include "game/hints/HintLayer.h"
#include "game/hints/QandALayer.h"
#include "game/menus/ConfigLayer.h"
#include "game/navigation/SceneNavigation.h"
#include "game/platform/CustomEvents.h"
#include "game/platform/NativeManager.h"
#include "game/play/IllustSprite.h"
#include "game/play/QuestionLayer.h"
#include "game/results/ClearLayer.h"
#include "game/results/MissLayer.h"
#include "game/results/NextLayer.h"
#include "game/results/RetryLayer.h"
#include "game/story/TextScene.h"
#include "support/ContentDocument.h"
#include "support/GameFixture.h"
#include "support/NodeSearch.h"
#include "support/TestPng.h"

namespace vornik::test {
using namespace ::game;
namespace {

using engine::Director;
using engine::Node;

// The play scene's own document, on pictures the test writes: riddles 2 (section 2's answer a
// 60 x 60 box around (300, 200) of the illustration; its story record is named "森の話"), 4 of
// three sections, 6 and 8; a word puzzle 3; a date 9; stage 5 is only a story.
std::string playDocument() {
    const std::vector<RiddleSection> threeSections = {{.sectionId = 1, .sectionName = "a"},
                                                      {.sectionId = 2, .sectionName = "b"},
                                                      {.sectionId = 3, .sectionName = "c"}};
    return ContentDocument()
        .story(1, "はじまり")
        .story(2, "森の話", "森へ,行こう")
        .story(3, "ことば")
        .story(4, "まち")
        .story(5, "ひとやすみ", "休もう,まだ先へ")
        .story(6, "星")
        .story(8, "海")
        .story(9, "デート")
        .riddle({.stageId = 2, .stageName = "森", .sections = {
            {.sectionId = 1, .sectionName = "あおいとり", .answerX = 600, .answerY = 900},
            {.sectionId = 2, .sectionName = "きのこ", .answerX = 300, .answerY = 200}}})
        .riddle({.stageId = 4, .stageName = "まち", .sections = threeSections})
        .riddle({.stageId = 6, .stageName = "星", .sections = {threeSections[0]}})
        .riddle({.stageId = 8, .stageName = "海", .sections = {threeSections[0], threeSections[1]}})
        .word({.stageId = 3, .stageName = "ことば", .answerImg = "word.png", .word = "りんご",
               .tiles = {"り", "ん", "ご", "か", "さ", "な", "い", "す", "ね", "こ", "ま", "ほ", "と", "ぬ"}})
        .date({.stageId = 9, .name = "ミカ", .clearScore = 1, .sections = {{.scores = {1, 0, 0, 0}}}})
        .chara(1, "t")
        .json();
}

class PlayTest : public GameTest {
protected:
    int status(int stage, int section) { return context().stageManager().getSectionStatus(stage, section); }

    PlayTest() {
        // Plain pictures of the test's own: the riddle's the size of a full illustration.
        writePicture("illust/riddle.png", makePng(720, 1080));
        writePicture("illust/word.png", makePng(300, 300));
        writePicture("text/story.png", makePng(640, 1136));
        writePicture("date/date_bg.png", makePng(640, 1136));
        installDocument(playDocument());
        keepAdsAndPromptsAway();
        AppInfo* info = &context().appInfo();
        info->trapOn = false;
        info->shareLink = " https://example.invalid/vornik";
        enableRectangles();
        // A scene below the play scene, as stage select or the title would be.
        Director::getInstance()->runWithScene(engine::Scene::create());
        advanceFrames(1);
        checkAdsEveryFrame();
    }

    // Releases the newest retry popup's try-again button.
    void tapAgain() {
        Node* retry = newest<Node>("RetryLayer");
        ASSERT_NE(retry, nullptr);
        tapButton(retry, "result/retry/btn_again.png");
        advanceFrames(1);
    }

    // Releases the newest next popup's next button.
    void tapNext() {
        Node* next = newest<Node>("NextLayer");
        ASSERT_NE(next, nullptr);
        tapButton(next, "result/next/btn_next.png");
    }

    // Releases the newest retry popup's answer button. With neither the video nor the LINE
    // switch on, it offers the answer for a share.
    void tapAnswer() {
        Node* retry = newest<Node>("RetryLayer");
        ASSERT_NE(retry, nullptr);
        tapButton(retry, "result/retry/btn_answer.png");
    }

    // The answer button of a player who has entered the LINE keyword before reveals the answer.
    void revealAnswer() {
        context().appInfo().useLineAt = true;
        engine::SettingsStore::getInstance()->setBoolForKey(RetryLayer::kAnswerKeyInputedKey, true);
        tapAnswer();
    }

    // Starts section 2 of stage 2, closes its question and misses by tapping beside the answer.
    Play* startAndTapBesideTheAnswer() {
        Play* play = startPastTheQuestion(2, 2);
        tap(onIllustration(play, 500, 500));
        return play;
    }

    Play* start(int stage, int section) {
        Director::getInstance()->pushScene(Play::createScene(context(), stage, section));
        advanceFrames(2);
        return dynamic_cast<Play*>(findByClass("Play"));
    }

    // Starts the section and closes its question, leaving the player at the illustration.
    Play* startPastTheQuestion(int stage, int section) {
        Play* play = start(stage, section);
        tapNode(buttonWithImage(newest<QuestionLayer>("QuestionLayer"), "popup/btn_close.png"));
        advanceFrames(1);
        return play;
    }

    template <class T>
    T* newest(const std::string& className) const {
        const std::vector<Node*> all = findAllByClass(className);
        return all.empty() ? nullptr : dynamic_cast<T*>(all.back());
    }

    // The world point of an illustration point (image pixels, y from the top) at rest.
    static engine::Vec2 onIllustration(const Play* play, float x, float y) {
        const IllustSprite* view = play->getIllustView();
        const float zoom = view->getZoomScale();
        const engine::Vec2 origin = view->convertToWorldSpace(engine::Vec2());
        return {origin.x + x * zoom, origin.y + IllustSprite::kViewHeight - y * zoom};
    }

    size_t listeners(const char* name) const {
        return Director::getInstance()->getEventDispatcher()->countCustomEventListeners(name);
    }

    // The place of the latest call of a rectangle method, -1 when there was none.
    int lastPlace(const std::string& method) const {
        const std::vector<int> places = placesOf(method);
        return places.empty() ? -1 : places.back();
    }

    std::vector<std::string> screens() const { return host.screens(); }

    bool sawScreen(const std::string& name) const {
        const auto all = screens();
        return std::find(all.begin(), all.end(), name) != all.end();
    }
};

// Play with strings of the test's own.
class PlayOwnDocumentTest : public PlayTest {
protected:
    PlayOwnDocumentTest() {
        setStringsFile(std::string("\"font\" = \"") + VORNIK_DEFAULT_FONT +
                       "\";\n\"share_text_clear\" = \"解けた「%s」「%s」\";\n"
                       "\"share_text_miss\" = \"助けて「%s」「%s」\";\n\"share_text_config\" = \"遊んでる「%s」\";\n"
                       "\"review_fivestar_normal\" = \"レビューしてね\";\n");
    }

    // Starts section 2 (no story overlay) and closes its question popup.
    Play* startSectionTwo() {
        Play* play = startPastTheQuestion(2, 2);
        return play;
    }
};

TEST_F(PlayOwnDocumentTest, TappingTheAnswerClearsAndTappingElsewhereMisses) {
    Play* play = start(2, 2);  // section 2: no story overlay over the question
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(screens().front(), "ステージ2_2");
    tapNode(buttonWithImage(newest<QuestionLayer>("QuestionLayer"), "popup/btn_close.png"));
    advanceFrames(1);

    tap(onIllustration(play, 500, 500));
    advance(1.5f);
    ASSERT_NE(findByClass("MissLayer"), nullptr);
    EXPECT_TRUE(sawScreen("不正解2_2"));
    closeVerdict("MissLayer");
    tapAgain();
    EXPECT_EQ(screens().back(), "ステージ2_2");
    tapNode(buttonWithImage(newest<QuestionLayer>("QuestionLayer"), "popup/btn_close.png"));
    advanceFrames(1);

    tap(onIllustration(play, 310, 190));  // inside the answer's box
    advance(1.5f);
    ASSERT_NE(findByClass("ClearLayer"), nullptr);
    EXPECT_EQ(screens().back(), "正解2_2");
    EXPECT_EQ(status(2, 2), StageManager::Cleared);
}

TEST_F(PlayTest, NextGoesOnInTheStageThenLeavesForTheNextStagesScene) {
    Play* play = start(2, 1);
    play->openClear();
    closeVerdict("ClearLayer");
    tapNext();
    advanceFrames(1);
    EXPECT_EQ(findByClass("Play"), play);  // the same scene, section 2
    EXPECT_EQ(play->sectionId(), 2);
    EXPECT_EQ(screens().back(), "ステージ2_2");

    play->openClear();
    closeVerdict("ClearLayer");
    tapNext();
    advance(1.2f);
    EXPECT_NE(findByClass("MojiPlay"), nullptr);  // stage 3 is a word puzzle
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 2u);  // it took the riddle's place
}

TEST_F(PlayTest, TheLastSectionBeforeAStoryIdOpensTheStoryScene) {
    Play* play = start(4, 3);
    play->openClear();
    closeVerdict("ClearLayer");
    tapNext();
    advance(1.2f);
    EXPECT_NE(findByClass("TextScene"), nullptr);
    EXPECT_EQ(status(5, 1), StageManager::Playable);
}

TEST_F(PlayTest, ClosingTheResultBeforeTheDelayCancelsTheTrapAd) {
    context().appInfo().trapCount = 1;
    context().appInfo().trapOn = true;
    Play* play = start(2, 1);
    play->openMiss();
    EXPECT_TRUE(play->hasPendingAd());
    closeVerdict("MissLayer");
    EXPECT_FALSE(play->hasPendingAd());
    advance(2.0f);
    EXPECT_EQ(findByClass("TrapAd"), nullptr);
    EXPECT_NE(findByClass("RetryLayer"), nullptr);
}

TEST_F(PlayTest, DismissalTimesKeepTheLastThreeInWholeSeconds) {
    context().appInfo().trapCount = 100;
    engine::SettingsStore::getInstance()->setStringForKey("arr_time_measurement", "4,6.5000000000000000,8");
    Play* play = start(2, 1);
    play->openClear();
    advance(7.25f);  // game time: the same on every run
    closeVerdict("ClearLayer");
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("arr_time_measurement"), "6.5000000000000000,8,7");
    EXPECT_FALSE(play->getMeter().isMeasuring());
}

TEST_F(PlayTest, RetryAndNextPopupsShareOneInterstitialCounterAcrossScenes) {
    context().appInfo().interstitialCount = 3;
    Play* play = start(2, 1);
    play->openMiss();
    closeVerdict("MissLayer");  // retry popup: 1
    tapAgain();
    play->openClear();
    closeVerdict("ClearLayer");  // next popup: 2
    EXPECT_EQ(host.countOf("showInterstitial"), 0u);
    EXPECT_EQ(context().gameManager().interstitialCounter, 2);
    Director::getInstance()->popScene();
    advanceFrames(1);

    Play* another = start(4, 1);
    another->openMiss();
    closeVerdict("MissLayer");  // 3, in another scene
    EXPECT_EQ(host.countOf("showInterstitial"), 1u);
    EXPECT_EQ(context().gameManager().interstitialCounter, 0);
    EXPECT_EQ(lastPlace("showRectangle"), NativeManager::Retry);
}

TEST_F(PlayTest, RetentionIsReportedOncePerThreshold) {
    context().appInfo().cpeStageIds = {1, 2};
    Play* play = start(2, 1);
    play->openClear();
    closeVerdict("ClearLayer");  // one cleared section
    tapNext();
    advanceFrames(1);
    // The answer shared after a miss leads to the next popup without a new clear.
    play->openMiss();
    closeVerdict("MissLayer");
    tapAnswer();
    host.replyConfirm(true);
    advanceFrames(2);
    ASSERT_NE(findByClass("NextLayer"), nullptr);
    const auto reports = host.callsOf("sendRetention");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(stringArg(reports[0], 0), "1clear");
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("RetentionSended_1"));
}

TEST_F(PlayTest, ARightAnswerCountsOnlyWithoutAnEarlierMiss) {
    Play* play = start(2, 1);
    const int group = play->getStageData().groupId;
    play->openMiss();
    closeVerdict("MissLayer");
    tapAgain();
    play->openClear();
    closeVerdict("ClearLayer");
    EXPECT_EQ(context().gameManager().getCountOfRightAnswer(group), 0);
    tapNext();
    play->openClear();
    closeVerdict("ClearLayer");
    EXPECT_EQ(context().gameManager().getCountOfRightAnswer(group), 1);
}

TEST_F(PlayTest, ARetryReopensTheQuestionButNotTheStoryOverlay) {
    Play* play = start(2, 1);
    EXPECT_FALSE(newest<Node>("TextLayer")->getChildren().empty());  // fresh start: the story shows
    play->openMiss();
    closeVerdict("MissLayer");
    const size_t questions = findAllByClass("QuestionLayer").size();
    tapAgain();
    advanceFrames(1);
    EXPECT_EQ(findAllByClass("QuestionLayer").size(), questions + 1);
    EXPECT_TRUE(newest<Node>("TextLayer")->getChildren().empty());
}

TEST_F(PlayTest, TheRevealedAnswerClearsOnALaterFrame) {
    Play* play = start(2, 1);
    play->openMiss();
    closeVerdict("MissLayer");
    revealAnswer();
    EXPECT_EQ(screens().back(), "答えを見る2_1");
    EXPECT_EQ(findByClass("RetryLayer"), nullptr);
    EXPECT_EQ(findByClass("ClearLayer"), nullptr);
    advanceFrames(1);
    EXPECT_NE(findByClass("ClearLayer"), nullptr);
    EXPECT_EQ(status(2, 1), StageManager::Cleared);
}

TEST_F(PlayTest, TheSharedAnswerShowsTheNextPopupWithoutAClear) {
    Play* play = start(2, 1);
    play->openMiss();
    closeVerdict("MissLayer");
    tapAnswer();
    EXPECT_EQ(host.countOf("confirmMessage"), 1u);
    host.replyConfirm(true);
    advanceFrames(2);
    EXPECT_EQ(listeners(events::kConfirmPositive) + listeners(events::kConfirmNegative), 0u);
    ASSERT_EQ(host.countOf("shareTwitter"), 1u);
    EXPECT_EQ(findByClass("RetryLayer"), nullptr);
    EXPECT_NE(findByClass("NextLayer"), nullptr);
    // The retry popup's advertisement leaves with it; the results place is hidden last.
    EXPECT_EQ(placesOf("hideRectangle"), (std::vector<int>{NativeManager::Results, NativeManager::Retry,
                                                                  NativeManager::Results}));
    EXPECT_NE(status(2, 1), StageManager::Cleared);
}

TEST_F(PlayTest, ASharedAnswerOpensNoNextPopupOrAdOnceThePlayerHasLeft) {
    context().appInfo().interstitialCount = 1;  // every next popup would bring one
    Play* play = startPastTheQuestion(2, 2);
    play->openMiss();
    closeVerdict("MissLayer");
    tapAnswer();
    host.replyConfirm(true);
    advanceFrames(1);  // the share is made; the next popup waits for a later frame
    ASSERT_EQ(host.countOf("shareTwitter"), 1u);
    host.clear();
    // The retry popup stays until the share's completion: its list button leaves meanwhile.
    tapNode(buttonWithImage(newest<Node>("RetryLayer"), "result/retry/btn_list.png"));
    advance(1.5f);
    ASSERT_NE(findByClass("StageSelect"), nullptr);
    EXPECT_EQ(host.countOf("showInterstitial"), 0u);
}

TEST_F(PlayTest, BackButtonAndListLeaveForStageSelect) {
    Play* play = startPastTheQuestion(2, 2);
    tapNode(buttonWithImage(play, "play/btn_back.png"));
    advance(1.2f);
    EXPECT_NE(findByClass("StageSelect"), nullptr);
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u);
}

// The scene keeps running through its fade-out: an answer that arrives after the back button
// must not open a verdict, count a result or leave a rectangle ad over stage selection.
TEST_F(PlayOwnDocumentTest, AnAnswerArrivingAfterBackOpensNothingOverTheNextScene) {
    Play* play = startSectionTwo();
    tap(onIllustration(play, 300, 200));  // the right spot; its tap animation lasts 1.4 s
    advance(1.0f);
    host.clear();
    tapNode(buttonWithImage(play, "play/btn_back.png"));
    advance(1.5f);
    ASSERT_NE(findByClass("StageSelect"), nullptr);
    EXPECT_TRUE(host.callsOf("showRectangle").empty());
    EXPECT_FALSE(sawScreen("正解2_2"));
    EXPECT_EQ(context().gameManager().trapCounter, 0);
    EXPECT_NE(status(2, 2), StageManager::Cleared);
}

// While the verdict is on its way (the 1.4 s tap animation) the header opens nothing, so the
// verdict never comes over the settings popup or a hint offer with a second rectangle.
TEST_F(PlayTest, TheHeaderOpensNothingWhileTheVerdictIsOnItsWay) {
    Play* play = startAndTapBesideTheAnswer();
    advance(0.5f);
    tapNode(buttonWithImage(play, "play/btn_config.png"));
    tapNode(buttonWithImage(play, "play/btn_hint.png"));
    tapNode(buttonWithImage(play, "play/btn_question.png"));
    advance(1.2f);
    ASSERT_NE(findByClass("MissLayer"), nullptr);
    EXPECT_EQ(findByClass("ConfigLayer"), nullptr);
    EXPECT_EQ(findByClass("HintDialogLayer"), nullptr);
    EXPECT_EQ(findAllByClass("QuestionLayer").size(), 0u);
    EXPECT_EQ(placesOf("showRectangle"), std::vector<int>{NativeManager::Results});
}

// A host that cannot share: the confirmed share-for-answer does nothing, so the retry popup and
// its rectangle stay and the player can still try again.
TEST_F(PlayTest, ShareForAnswerWithoutTheHostMethodLeavesTheRetryPopupWhereItIs) {
    context().appInfo().useAnswerMovieReward = false;
    context().appInfo().useLineAt = false;
    host.leaveOut("shareTwitter");
    Play* play = startAndTapBesideTheAnswer();
    advance(1.5f);
    closeVerdict("MissLayer");
    auto* retry = newest<RetryLayer>("RetryLayer");
    ASSERT_NE(retry, nullptr);
    tapNode(buttonWithImage(retry, "result/retry/btn_answer.png"));
    ASSERT_EQ(host.countOf("confirmMessage"), 1u);
    host.replyConfirm(true);
    advanceFrames(3);
    ASSERT_EQ(newest<RetryLayer>("RetryLayer"), retry);
    EXPECT_EQ(findByClass("NextLayer"), nullptr);
    EXPECT_EQ(lastPlace("showRectangle"), NativeManager::Retry);
    EXPECT_EQ(lastPlace("hideRectangle"), NativeManager::Results);

    tapNode(buttonWithImage(retry, "result/retry/btn_again.png"));
    advanceFrames(1);
    EXPECT_EQ(findByClass("RetryLayer"), nullptr);
    EXPECT_NE(findByClass("QuestionLayer"), nullptr);
    EXPECT_EQ(play->sectionId(), 2);
}

// A revealed answer is queued for the next frame; leaving in between keeps the clear the
// player earned, without its popup and advertisement.
TEST_F(PlayTest, ARevealedAnswerIsKeptWhenThePlayerLeavesBeforeItsFrame) {
    Play* play = startPastTheQuestion(2, 2);
    tap(onIllustration(play, 500, 500));
    advance(1.5f);
    closeVerdict("MissLayer");
    revealAnswer();
    host.clear();
    tapNode(buttonWithImage(play, "play/btn_back.png"));
    advance(1.5f);
    ASSERT_NE(findByClass("StageSelect"), nullptr);
    EXPECT_EQ(status(2, 2), StageManager::Cleared);
    EXPECT_TRUE(host.callsOf("showRectangle").empty());
}

// A scene change is one fade, however it was reached: after stage changes (each replacing
// the play scene) the next popup's list leads to the list through a single fade.
TEST_F(PlayTest, ListAfterStageChangesIsOneFadeToTheList) {
    Play* play = start(2, 2);
    play->openClear();
    closeVerdict("ClearLayer");
    tapNext();  // to the word puzzle 3
    advance(1.2f);
    auto* word = dynamic_cast<PlaySceneFrame*>(findByClass("MojiPlay"));
    ASSERT_NE(word, nullptr);
    word->openClear();
    closeVerdict("ClearLayer");
    tapNext();  // to the riddle 4
    advance(1.2f);
    play = dynamic_cast<Play*>(findByClass("Play"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getStageData().stageId, 4);
    play->openClear();
    closeVerdict("ClearLayer");
    tapButton(newest<Node>("NextLayer"), "result/next/btn_list.png");
    EXPECT_LE(secondsInFade(), kSceneFadeSeconds + 2 * kFrameSeconds);
    EXPECT_NE(findByClass("StageSelect"), nullptr);
}

// List leads to stage selection from every play scene, also from a stage reached through a
// story and a stage change (the story below is not where the player asked to go).
TEST_F(PlayTest, NextPopupsListLeadsToTheListFromAStageReachedThroughAStory) {
    Director::getInstance()->pushScene(TextScene::createScene(context(), 1));
    advanceFrames(2);
    tap({320, 568});  // the one-letter page is typed at once: past the last page
    advance(1.2f);
    Play* play = dynamic_cast<Play*>(findByClass("Play"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->getStageData().stageId, 2);
    for (int section : {1, 2}) {
        SCOPED_TRACE(section);
        play->openClear();
        closeVerdict("ClearLayer");
        tapNext();
        advance(1.2f);
    }
    auto* word = dynamic_cast<PlaySceneFrame*>(findByClass("MojiPlay"));
    ASSERT_NE(word, nullptr);
    word->openClear();
    closeVerdict("ClearLayer");
    tapButton(newest<Node>("NextLayer"), "result/next/btn_list.png");
    advance(1.2f);
    EXPECT_NE(findByClass("StageSelect"), nullptr);
    EXPECT_EQ(findByClass("TextScene"), nullptr);
    EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u);
}

// Every way out acts once, however many touches land in one frame: a second release of a list
// or back button finds the scene on its way out and leaves nothing more (the stack never
// empties, so the game never ends by itself).
TEST_F(PlayTest, TwoReleasesInOneFrameOfAWayOutLeaveOnce) {
    struct Case {
        const char* name;
        std::function<engine::Button*(Play*)> button;
    };
    const Case cases[] = {
        {"next popup's list",
         [this](Play* play) {
             play->openClear();
             closeVerdict("ClearLayer");
             return buttonWithImage(newest<Node>("NextLayer"), "result/next/btn_list.png");
         }},
        {"retry popup's list",
         [this](Play* play) {
             play->openMiss();
             closeVerdict("MissLayer");
             return buttonWithImage(newest<Node>("RetryLayer"), "result/retry/btn_list.png");
         }},
        {"header's back", [](Play* play) { return buttonWithImage(play, "play/btn_back.png"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Director::getInstance()->runWithScene(engine::Scene::create());
        advanceFrames(1);
        Play* play = startPastTheQuestion(2, 2);
        engine::Button* button = c.button(play);
        ASSERT_NE(button, nullptr);
        host.clear();
        tapNode(button);
        tapNode(button);
        advance(1.2f);
        EXPECT_FALSE(Director::getInstance()->isEnded());
        EXPECT_NE(findByClass("StageSelect"), nullptr);
        EXPECT_EQ(Director::getInstance()->getSceneCount(), 1u);
        EXPECT_EQ(host.screens(), std::vector<std::string>{"ステージ選択"});
    }
}

// Touches that land after a way out in the same frame reach nothing of the scene: no header
// popup with its rectangle, no answer, over the list the player is going to.
TEST_F(PlayTest, TouchesAfterAWayOutInTheSameFrameReachNothingOfTheScene) {
    Play* play = startPastTheQuestion(2, 2);
    host.clear();
    tapNode(buttonWithImage(play, "play/btn_back.png"));
    tapNode(buttonWithImage(play, "play/btn_config.png"));
    tap(onIllustration(play, 300, 200));  // the answer
    advance(2.0f);
    EXPECT_NE(findByClass("StageSelect"), nullptr);
    EXPECT_EQ(host.countOf("showRectangle"), 0u);
    EXPECT_NE(status(2, 2), StageManager::Cleared);
}

// The share that reveals the answer answers the retry popup that asked for it: once the
// player has tried again or left, its confirmation opens no share sheet and its completion no
// next popup, whether the player moved before the reply was handled or after the share.
TEST_F(PlayTest, AShareForTheAnswerActsOnlyWhileItsRetryPopupIsThere) {
    struct Case {
        const char* button;
        bool afterTheShare;
    };
    const Case cases[] = {{"result/retry/btn_again.png", false},
                          {"result/retry/btn_again.png", true},
                          {"result/retry/btn_list.png", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << (c.afterTheShare ? " after the share" : " before"));
        Director::getInstance()->runWithScene(engine::Scene::create());
        advanceFrames(1);
        Play* play = startPastTheQuestion(2, 2);
        play->openMiss();
        closeVerdict("MissLayer");
        tapAnswer();
        host.clear();
        host.replyConfirm(true);
        if (c.afterTheShare) {
            advanceFrames(1);
            ASSERT_EQ(host.countOf("shareTwitter"), 1u);
        }
        tapButton(newest<Node>("RetryLayer"), c.button);
        advance(1.2f);
        EXPECT_EQ(host.countOf("shareTwitter"), c.afterTheShare ? 1u : 0u);
        EXPECT_EQ(findByClass("NextLayer"), nullptr);
        const bool again = std::string(c.button).find("again") != std::string::npos;
        EXPECT_EQ(findAllByClass("QuestionLayer").size(), again ? 1u : 0u);
    }
}

// Shares and the review prompt ----------------------------------------------------------

// Each share carries its own text with the stage's and section's names, then the share link,
// and the illustration of the stage as its picture (no cached download exists here).
TEST_F(PlayOwnDocumentTest, EachShareSendsItsTextTheLinkAndTheIllustration) {
    struct Case {
        const char* path;
        std::function<void(Play*)> share;
        std::string text;
    };
    const Case cases[] = {
        {"next popup",
         [this](Play* play) {
             play->openClear();
             closeVerdict("ClearLayer");
             tapButton(newest<Node>("NextLayer"), "result/next/btn_share.png");
         },
         "解けた「森」「きのこ」"},
        {"answer for a share",
         [this](Play* play) {
             play->openMiss();
             closeVerdict("MissLayer");
             tapAnswer();
             host.replyConfirm(true);
             advanceFrames(1);
         },
         "助けて「森」「きのこ」"},
        {"settings popup",
         [this](Play* play) {
             tapNode(buttonWithImage(play, "play/btn_config.png"));
             advanceFrames(1);
             auto* settings = newest<ConfigLayer>("ConfigLayer");
             ASSERT_NE(settings, nullptr);
             tapNode(buttonWithImage(settings, "popup/btn_share.png"));
         },
         "遊んでる「森の話」"},  // the story record's name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        host.clear();
        c.share(startSectionTwo());
        const auto shares = host.callsOf("shareTwitter");
        ASSERT_EQ(shares.size(), 1u);
        EXPECT_EQ(stringArg(shares[0], 0), c.text + " https://example.invalid/vornik");
        const std::string image = stringArg(shares[0], 1);
        EXPECT_TRUE(image.ends_with("/illust/riddle.png")) << image;
        EXPECT_TRUE(std::filesystem::exists(image)) << image;
        Director::getInstance()->popScene();
        advanceFrames(1);
    }
}

// The review prompt comes with a section's start once the configured number of starts is
// reached, with the five-star message, until the player has written a review.
TEST_F(PlayOwnDocumentTest, TheReviewPromptComesAtTheConfiguredStart) {
    context().appInfo().reviewCount = 2;
    const std::vector<bool> expected = {false, true, false, true};
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i + 1);
        start(2, 2);
        auto* prompt = findByClass("ReviewDialog");
        EXPECT_EQ(prompt != nullptr, expected[i]);
        if (prompt) {
            EXPECT_NE(dump().find("text=\"レビューしてね\""), std::string::npos);
        }
        Director::getInstance()->popScene();
        advanceFrames(1);
    }
    context().gameManager().haveWriteReview();
    for (int i = 0; i < 2; ++i) {
        start(2, 2);
        EXPECT_EQ(findByClass("ReviewDialog"), nullptr);
        Director::getInstance()->popScene();
        advanceFrames(1);
    }
}

// Hints ---------------------------------------------------------------------------------

class PlayHintTest : public PlayTest {
protected:
    PlayHintTest() { context().appInfo().qaList = {AppInfo::QaData{"好き？", "はい", "いいえ"}}; }

    void takeHint(Play* play) {
        play->openHintDialog();
        takeHintFromTheOpenOffer();
    }
    void takeHintFromTheOpenOffer() {
        auto* dialog = newest<HintDialogLayer>("HintDialogLayer");
        ASSERT_NE(dialog, nullptr);
        tapNode(buttonWithImage(dialog, "popup/btn_hint_see.png"));
        advanceFrames(1);
    }
    // Opens the hint offer from the header and takes it.
    void takeHintFromTheHeader(Play* play) {
        tapNode(buttonWithImage(play, "play/btn_hint.png"));
        advanceFrames(1);
        takeHintFromTheOpenOffer();
    }
};

TEST_F(PlayHintTest, ThreeFreeHintsThenAConfirmationByTheSwitches) {
    Play* play = start(2, 1);
    for (int section : {1, 2}) {
        play->setIllust(2, section, true);
        takeHint(play);
    }
    play->setIllust(4, 1, true);
    takeHint(play);
    EXPECT_EQ(context().gameManager().getHintCheckCount(), 3);
    EXPECT_EQ(screens().back(), "ボーナスヒント4_1");
    EXPECT_EQ(findAllByClass("HintLayer").size(), 3u);
    EXPECT_EQ(host.countOf("confirmMessage"), 0u);

    // The positive answer leads to the questionnaire, the video or the share; only the share
    // unlocks the hint at once (the questionnaire and the video must still be finished).
    struct Case {
        bool movieSwitch, videoReady;
        const char* leadsTo;
        bool unlockedAtOnce;
    };
    const Case cases[] = {{false, true, "QandALayer", false},
                          {true, true, "showVideoReward", false},
                          {true, false, "shareTwitter", true}};
    const std::pair<int, int> lockedSections[] = {{4, 2}, {4, 3}, {6, 1}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.leadsTo);
        context().appInfo().useHintMovieReward = c.movieSwitch;
        host.setVideoReady(c.videoReady);
        play->setIllust(lockedSections[i].first, lockedSections[i].second, true);
        host.clear();
        takeHint(play);
        ASSERT_EQ(host.countOf("confirmMessage"), 1u);
        const int stage = play->getStageData().stageId;
        EXPECT_FALSE(context().gameManager().isCheckHint(stage, play->sectionId()));
        host.replyConfirm(true);
        advanceFrames(2);
        if (std::string(c.leadsTo) == "QandALayer") {
            EXPECT_NE(findByClass("QandALayer"), nullptr);
        } else {
            EXPECT_EQ(host.countOf(c.leadsTo), 1u);
        }
        EXPECT_EQ(context().gameManager().isCheckHint(stage, play->sectionId()), c.unlockedAtOnce);
    }
    EXPECT_EQ(context().gameManager().getHintCheckCount(), 3);
}

TEST_F(PlayHintTest, ACompletedVideoUnlocksTheHintAndAFailedOneDoesNot) {
    for (int i = 0; i < 3; ++i) context().gameManager().incrementHintCheckCount();  // the free hints are used up
    context().appInfo().useHintMovieReward = true;
    host.setVideoReady(true);
    Play* play = start(2, 1);
    for (bool success : {false, true}) {
        SCOPED_TRACE(success);
        // The offer's see-hint button, then yes to the video.
        takeHint(play);
        host.replyConfirm(true);
        advanceFrames(2);
        ASSERT_EQ(host.countOf("showVideoReward"), success ? 2u : 1u);
        host.replyVideo(success);
        advanceFrames(2);
        EXPECT_EQ(listeners(events::kVideoSuccess) + listeners(events::kVideoFailed), 0u);
        EXPECT_EQ(context().gameManager().isCheckHint(2, 1), success);
    }
    EXPECT_EQ(screens().back(), "動画ヒント2-1");
}

TEST_F(PlayHintTest, ADeclinedOfferLeavesTheHintLockedAndRemovesEveryListenerPair) {
    for (int i = 0; i < 3; ++i) context().gameManager().incrementHintCheckCount();
    Play* play = start(2, 1);
    takeHint(play);
    takeHint(play);  // a second offer while the first is unanswered
    EXPECT_EQ(listeners(events::kConfirmPositive), 2u);
    host.replyConfirm(false);
    advanceFrames(2);
    EXPECT_EQ(listeners(events::kConfirmPositive) + listeners(events::kConfirmNegative), 0u);
    EXPECT_FALSE(context().gameManager().isCheckHint(2, 1));
    EXPECT_EQ(findByClass("QandALayer"), nullptr);
}

TEST_F(PlayHintTest, AnUnlockedHintOpensFromTheHeaderWithoutTheOffer) {
    context().gameManager().checkHint(2, 2);
    Play* play = startPastTheQuestion(2, 2);
    host.clear();
    tapNode(buttonWithImage(play, "play/btn_hint.png"));
    advanceFrames(1);
    EXPECT_EQ(findByClass("HintDialogLayer"), nullptr);
    EXPECT_NE(findByClass("HintLayer"), nullptr);
    EXPECT_EQ(host.countOf("showRectangle"), 0u);
    EXPECT_EQ(context().gameManager().getHintCheckCount(), 0);
}

TEST_F(PlayHintTest, TheOfferComesWithItsRectangleAndClosingHidesIt) {
    Play* play = start(2, 1);
    play->openHintDialog();
    EXPECT_EQ(lastPlace("showRectangle"), NativeManager::HintOffer);
    tapNode(buttonWithImage(newest<HintDialogLayer>("HintDialogLayer"), "popup/btn_close.png"));
    advanceFrames(1);
    EXPECT_EQ(lastPlace("hideRectangle"), NativeManager::HintOffer);
    EXPECT_FALSE(context().gameManager().isCheckHint(2, 1));
}

// The questionnaire shows rectangle 3 with its questions; when it ends, the rectangle goes with
// it, so nothing covers the illustration under the hint that follows.
TEST_F(PlayHintTest, TheQuestionnairesRectangleGoesWhenItEnds) {
    for (int i = 0; i < 3; ++i) context().gameManager().incrementHintCheckCount();
    AppInfo* info = &context().appInfo();
    info->useHintMovieReward = false;
    info->questionNum = 1;
    info->qaTrapCount = 1000;
    Play* play = startPastTheQuestion(2, 2);
    takeHintFromTheHeader(play);
    host.replyConfirm(true);
    advanceFrames(2);
    auto* questionnaire = newest<QandALayer>("QandALayer");
    ASSERT_NE(questionnaire, nullptr);
    EXPECT_EQ(lastPlace("showRectangle"), NativeManager::Results);
    tapNode(questionnaire->getYesButton());
    advanceFrames(1);
    tapNode(questionnaire->getEndButton());
    advanceFrames(1);
    EXPECT_EQ(findByClass("QandALayer"), nullptr);
    auto* hint = newest<HintLayer>("HintLayer");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(lastPlace("hideRectangle"), NativeManager::Results);
    tapNode(buttonWithImage(hint, "popup/btn_close.png"));
    advanceFrames(1);
    EXPECT_EQ(findByClass("HintLayer"), nullptr);
    EXPECT_EQ(host.callsOf("showFooterBanner").size(), host.callsOf("hideFooterBanner").size());
}

// A paid hint belongs to the moment it was bought in. An answer accepted in the frames between
// the video's success (or the yes to the questionnaire) and the hint opening brings its
// verdict; the hint does not open over or under it, and what was paid for is that section's.
TEST_F(PlayHintTest, AnAnswerBetweenThePaymentAndTheHintKeepsTheHintToItsSection) {
    for (int i = 0; i < 3; ++i) context().gameManager().incrementHintCheckCount();
    AppInfo* info = &context().appInfo();
    info->questionNum = 1;
    info->qaTrapCount = 1000;
    host.setVideoReady(true);
    for (bool video : {true, false}) {
        SCOPED_TRACE(video ? "video" : "questionnaire");
        info->useHintMovieReward = video;
        Director::getInstance()->runWithScene(engine::Scene::create());
        advanceFrames(1);
        Play* play = startPastTheQuestion(4, 2);
        takeHintFromTheHeader(play);
        host.replyConfirm(true);
        if (video) {
            advanceFrames(2);
            ASSERT_EQ(host.countOf("showVideoReward"), 1u);
            host.replyVideo(true);
        }
        tap(onIllustration(play, 100, 100));  // the answer, in the same frame as the reply
        advance(1.5f);
        ASSERT_NE(findByClass("ClearLayer"), nullptr);
        EXPECT_EQ(findByClass("HintLayer"), nullptr);
        EXPECT_EQ(findByClass("QandALayer"), nullptr);
        EXPECT_EQ(context().gameManager().isCheckHint(4, 2), video);  // the video was watched: paid for
        closeVerdict("ClearLayer");
        tapNext();
        advanceFrames(2);
        EXPECT_EQ(play->sectionId(), 3);
        EXPECT_EQ(findByClass("HintLayer"), nullptr);
        EXPECT_EQ(findByClass("QandALayer"), nullptr);
        EXPECT_FALSE(context().gameManager().isCheckHint(4, 3));
        engine::SettingsStore::getInstance()->setBoolForKey("CheckHint4-2", false);
        host.clear();
    }
}

// Content errors ------------------------------------------------------------------------

TEST_F(PlayTest, SectionIdsWithGapsStillRunThroughEverySection) {
    installDocument(R"({"data": [{"stageId": 2, "stageName": "s", "text": "a", "illust": "story.png"}],
        "data_quilo": [{"stageId": 2, "stageName": "gaps", "illust": "riddle.png", "section": [
            {"sectionId": 2, "sectionName": "a", "question": "q", "answer": "a", "answer_x": 10, "answer_y": 10, "answer_w": 5, "answer_h": 5},
            {"sectionId": 5, "sectionName": "b", "question": "q", "answer": "a", "answer_x": 10, "answer_y": 10, "answer_w": 5, "answer_h": 5}]}]})");
    Play* play = start(2, 1);  // there is no section 1: the first one in the list starts
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->sectionId(), 2);
    EXPECT_EQ(play->nextStage(), (std::map<std::string, int>{{"stage", 2}, {"section", 5}}));
    play->openClear();
    EXPECT_EQ(status(2, 5), StageManager::Playable);
    closeVerdict("ClearLayer");
    tapNext();
    advanceFrames(1);
    EXPECT_EQ(play->sectionId(), 5);
    play->openClear();
    EXPECT_EQ(status(3, 1), StageManager::Playable);
    closeVerdict("ClearLayer");
    tapNext();
    advance(1.2f);
    EXPECT_NE(findByClass("TextScene"), nullptr);  // stage 3 is not in this document
}

}  // namespace
}  // namespace vornik::test
