/*
 * Drives the retry popup by taps and simulated host replies, and checks where its answer button
 * leads: a reward-video offer, a keyword dialog, the answer itself or a fallback. The base fixture
 * writes pictures of fixed sizes, opens the popup with callbacks that append to one shared list,
 * and reads that list together with the recorded host calls and sound effects. App settings are
 * put in place before the popup opens, and opening it clears the host and sound records but not
 * the list of outcomes. The derived fixtures add a decision table, the video path with its reply
 * listeners, and a table of keywords.
 */
#include "game/results/RetryLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/Label.h"
#include "game/app/HostCallbacks.h"
#include "game/config/AppInfo.h"
#include "game/platform/CustomEvents.h"
#include "game/platform/NativeManager.h"
#include "support/LayoutRelations.h"
#include "support/PopupFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

using engine::Vec2;

class RetryLayerTest : public PopupTest {
protected:
    RetryLayerTest() {
        // The texts are fixed here because the tests find labels and check the confirmation's
        // arguments by exact wording.
        setStringsFile(std::string("\"font\" = \"") + VORNIK_DEFAULT_FONT + "\";\n"
                       "\"movie_answer\" = \"動画を見て答えを見ますか？\";\n\"yes\" = \"はい\";\n\"no\" = \"いいえ\";\n"
                       "\"app_name\" = \"ヴォルニク\";\n"
                       "\"keyword_placeholder\" = \"キーワードを入力してください\";\n"
                       "\"keyword_wrong\" = \"キーワードが違います。\";\n");
        // The layout checks depend on these sizes. The list and answer buttons share one size so
        // that they can meet at the middle, and the 560-wide popup panel sets the width allowed
        // for the failed dialog's message.
        writeImages({{"result/retry/bg.png", 560, 800},
                     {"result/retry/btn_again.png", 300, 100},
                     {"result/retry/btn_list.png", 200, 90},
                     {"result/retry/btn_answer.png", 200, 90},
                     {"line/input/base.png", 560, 500},
                     {"line/input/btn_close.png", 60, 60},
                     {"line/input/word_link.png", 300, 50},
                     {"line/input/btn_completed.png", 240, 80},
                     {"line/input/input_frame.png", 400, 90},
                     {"line/friend/dialog.png", 560, 700},
                     {"line/friend/btn_close.png", 60, 60},
                     {"line/friend/btn_line.png", 300, 90},
                     {"line/friend/btn_line_s.png", 150, 50},
                     {"line/friend/fukidashi.png", 220, 100},
                     {"line/friend/btn_copy.png", 120, 60},
                     {"popup/popup_bg.png", 560, 420},
                     {"popup/btn_close.png", 200, 80}});
        enableRectangles();
    }

    // Opens a popup whose callbacks only note their names, so a test sees which way the popup went
    // without any scene change. The outcomes are not cleared here, so a test that opens several
    // popups collects the results of all of them in one list.
    RetryLayer* open() {
        auto* popup = RetryLayer::create(context());
        popup->setPosition(320, 568);
        popup->onAgain = [this] { outcomes.push_back("again"); };
        popup->onList = [this] { outcomes.push_back("list"); };
        popup->onAnswer = [this] { outcomes.push_back("answer"); };
        popup->onOpenLine = [this] { outcomes.push_back("line"); };
        popup->onAnswerFallback = [this] { outcomes.push_back("fallback"); };
        scene->addChild(popup);
        // Cleared last, so that sounds and host calls made while opening do not count. Later
        // checks see only what the test's own taps caused.
        audio()->clear();
        host.clear();
        return popup;
    }

    // Turns on the keyword path of the answer button and sets the keyword that will be accepted.
    // It does not mark the keyword as already entered, so the dialog still appears.
    void useLine(const std::string& key) {
        context().appInfo().useLineAt = true;
        context().appInfo().answerKey = key;
    }

    // A popup showing the LINE dialog, reached as a player does: the answer button opens the
    // keyword dialog, whose link opens the LINE dialog in its place.
    RetryLayer* openLineDialog() {
        useLine("quilo");
        RetryLayer* popup = open();
        tapButton(popup, "result/retry/btn_answer.png");
        tapButton(popup, "line/input/word_link.png");
        EXPECT_NE(findByImage(popup, "image/line/friend/dialog.png"), nullptr);
        // The way here has already played sounds and called the host. Clearing the three records
        // lets a test count from the open LINE dialog onwards.
        outcomes.clear();
        audio()->clear();
        host.clear();
        return popup;
    }

    // Returns the edit box only when there is exactly one under the root. None or several give
    // nullptr, which callers check before use.
    static engine::EditBox* editBox(engine::Node* root) {
        const auto boxes = findAll(root, [](engine::Node* n) { return dynamic_cast<engine::EditBox*>(n) != nullptr; });
        return boxes.size() == 1 ? static_cast<engine::EditBox*>(boxes.front()) : nullptr;
    }

    // Types as a player does: the tap must start editing before text goes in, and ending the edit
    // hands the text to the popup. A failed ASSERT leaves only this helper, not the test that
    // called it.
    void type(engine::Node* root, const std::string& text) {
        engine::EditBox* box = editBox(root);
        ASSERT_NE(box, nullptr);
        tapNode(box);
        ASSERT_TRUE(box->isEditing());
        box->insertText(text);
        box->endEditing();
    }

    // Counts by event name across the whole dispatcher, not per popup. Zero therefore means that
    // nobody listens, and listeners added by a test count too.
    static size_t listeners(const char* event) {
        return engine::Director::getInstance()->getEventDispatcher()->countCustomEventListeners(event);
    }

    // Sums the confirmation pair and the video pair. Zero after a reply or a removal shows that
    // nothing is left behind to react to a later reply.
    static size_t allReplyListeners() {
        return listeners(events::kConfirmPositive) + listeners(events::kConfirmNegative) +
               listeners(events::kVideoSuccess) + listeners(events::kVideoFailed);
    }

    // Reads the stored flag with a default of false, so a keyword that was never accepted and one
    // that was refused look the same.
    static bool keyAccepted() {
        return engine::SettingsStore::getInstance()->getBoolForKey(RetryLayer::kAnswerKeyInputedKey, false);
    }

    // Names of the callbacks reached, in call order, duplicates included.
    std::vector<std::string> outcomes;
};

TEST_F(RetryLayerTest, ListAndAnswerMeetAtTheMiddleUnderTryAgain) {
    RetryLayer* popup = open();
    const engine::Node* bg = findByImage(popup, "image/result/retry/bg.png");
    const engine::Node* again = findButton(popup, "image/result/retry/btn_again.png");
    const engine::Node* list = findButton(popup, "image/result/retry/btn_list.png");
    const engine::Node* answer = findButton(popup, "image/result/retry/btn_answer.png");
    EXPECT_TRUE(centredOn(bg, popup));
    for (const engine::Node* button : {again, list, answer}) EXPECT_TRUE(liesInside(button, bg));
    EXPECT_TRUE(centredAcross(again, bg));
    EXPECT_TRUE(topToBottom({again, list}));
    EXPECT_TRUE(topToBottom({again, answer}));
    EXPECT_TRUE(onOneLine({list, answer}));
    EXPECT_TRUE(leftToRight({list, answer}));
    // The list button's right edge and the answer button's left edge both lie on the background's
    // centre line, so the two touch without overlapping. At their natural width of 200 their
    // centres are 200 apart.
    EXPECT_FLOAT_EQ(list->getWorldBoundingBox().getMaxX(), worldCentre(bg).x);
    EXPECT_FLOAT_EQ(answer->getWorldBoundingBox().getMinX(), worldCentre(bg).x);
    EXPECT_TRUE(effects().empty());
}

TEST_F(RetryLayerTest, TryAgainLeavesWhileListStaysAndNothingBelowIsTouched) {
    // Try again takes the popup out of its parent, which could free it. The extra reference keeps
    // it alive so that its parent can still be read afterwards.
    engine::RefPtr<RetryLayer> popup(open());
    // This point is outside the background, which at 560 wide around x 320 starts at x 40. The
    // popup must swallow touches there as well, or the layer below would count one.
    tap(Vec2(20, 20));
    tapButton(popup.get(), "result/retry/btn_list.png");
    EXPECT_NE(popup->getParent(), nullptr);
    tapButton(popup.get(), "result/retry/btn_again.png");
    EXPECT_EQ(outcomes, (std::vector<std::string>{"list", "again"}));
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(effects(), (std::vector<std::string>{"tap.mp3", "tap.mp3"}));
    EXPECT_EQ(below->touches(), 0);
}

// One row of the answer button's decision: four conditions and the single result they must lead
// to.
struct AnswerCase {
    bool movie;
    bool videoReady;
    bool line;
    bool keyInputed;
    const char* expected;  // "confirm", "keyword", or the callback reached
};

class RetryAnswerTableTest : public RetryLayerTest, public ::testing::WithParamInterface<AnswerCase> {};

// The video setting is looked at first and, when on, settles the matter: an offer if a video is
// ready, otherwise the fallback. Only with it off do the LINE setting and then the remembered
// keyword count.
TEST_P(RetryAnswerTableTest, AnswerButtonTakesTheFirstPathThatApplies) {
    const AnswerCase c = GetParam();
    context().appInfo().useAnswerMovieReward = c.movie;
    context().appInfo().useLineAt = c.line;
    host.setVideoReady(c.videoReady);
    engine::SettingsStore::getInstance()->setBoolForKey(RetryLayer::kAnswerKeyInputedKey, c.keyInputed);
    RetryLayer* popup = open();

    tapButton(popup, "result/retry/btn_answer.png");

    const std::string expected = c.expected;
    EXPECT_EQ(effects(), std::vector<std::string>{"tap.mp3"});
    // The host is asked once whether a video is ready, and only when the video setting is on. The
    // fourth row has a ready video with the setting off, and no question is asked.
    EXPECT_EQ(host.countOf("isReadyVideo"), c.movie ? 1u : 0u);
    EXPECT_EQ(host.countOf("confirmMessage"), expected == "confirm" ? 1u : 0u);
    EXPECT_EQ(findByImage(popup, "image/line/input/base.png") != nullptr, expected == "keyword");
    // The confirmation and the keyword dialog both wait for the player, so no callback may have
    // run yet. The other results reach their callback within the tap.
    if (expected == "confirm" || expected == "keyword") {
        EXPECT_TRUE(outcomes.empty());
    } else {
        EXPECT_EQ(outcomes, std::vector<std::string>{expected});
    }
}

// Neighbouring rows show the priorities. In the third, LINE is on and the keyword known, yet an
// unready video still gives the fallback. In the sixth, a known keyword does not help while LINE
// is off.
INSTANTIATE_TEST_SUITE_P(Decision, RetryAnswerTableTest,
                         ::testing::Values(AnswerCase{true, true, true, true, "confirm"},
                                           AnswerCase{true, true, false, false, "confirm"},
                                           AnswerCase{true, false, true, true, "fallback"},
                                           AnswerCase{false, true, true, true, "answer"},
                                           AnswerCase{false, true, true, false, "keyword"},
                                           AnswerCase{false, true, false, true, "fallback"},
                                           AnswerCase{false, false, false, false, "fallback"}));

// Settings under which the answer button offers a video, since the video setting comes before the
// keyword path.
class RetryVideoTest : public RetryLayerTest {
protected:
    RetryVideoTest() {
        context().appInfo().useAnswerMovieReward = true;
        host.setVideoReady(true);
    }

    // A popup whose reward video is playing: its answer button was tapped and the offer accepted.
    RetryLayer* openWithVideoPlaying() {
        RetryLayer* popup = open();
        tapButton(popup, "result/retry/btn_answer.png");
        confirmPositive();
        runFrame();
        // Opening the popup cleared the host's record, so the count is 1 for each popup, even when
        // a test calls this helper more than once.
        EXPECT_EQ(host.countOf("showVideoReward"), 1u);
        return popup;
    }
};

TEST_F(RetryVideoTest, ConfirmationAsksWithTheLocalisedTextsAndEitherReplyRemovesThePair) {
    RetryLayer* popup = open();
    tapButton(popup, "result/retry/btn_answer.png");
    ASSERT_EQ(host.countOf("confirmMessage"), 1u);
    const host::RecordedCall ask = host.callsOf("confirmMessage").front();
    EXPECT_EQ(stringArg(ask, 0), "動画を見て答えを見ますか？");
    EXPECT_EQ(stringArg(ask, 1), "はい");
    EXPECT_EQ(stringArg(ask, 2), "いいえ");
    // One listener for each possible reply. Only one of the two replies will come, so whichever
    // handler runs has to remove its partner as well.
    EXPECT_EQ(listeners(events::kConfirmPositive), 1u);
    EXPECT_EQ(listeners(events::kConfirmNegative), 1u);

    // Declining twice: each ask registers exactly one pair, each reply removes it.
    confirmNegative();
    runFrame();
    EXPECT_EQ(allReplyListeners(), 0u);
    tapButton(popup, "result/retry/btn_answer.png");
    EXPECT_EQ(listeners(events::kConfirmPositive), 1u);
    EXPECT_EQ(listeners(events::kConfirmNegative), 1u);
    confirmNegative();
    runFrame();
    EXPECT_EQ(allReplyListeners(), 0u);
    EXPECT_EQ(host.countOf("showVideoReward"), 0u);
    EXPECT_TRUE(outcomes.empty());
}

// An earlier offer still waiting for its reply (the share-for-answer confirmation asked
// while no video was ready) is answered by the same reply: it must not act a second time.
TEST_F(RetryVideoTest, EveryReplyRemovesAllListenersOfItsPairByName) {
    RetryLayer* popup = open();
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    int strayReplies = 0;
    tapButton(popup, "result/retry/btn_answer.png");
    // These strays join after the popup's own pair. They stay uncalled only because the popup's
    // handler removes every listener of both names before the dispatcher gets to them.
    dispatcher->addCustomEventListener(events::kConfirmPositive, [&strayReplies](engine::EventCustom*) { ++strayReplies; });
    dispatcher->addCustomEventListener(events::kConfirmNegative, [&strayReplies](engine::EventCustom*) { ++strayReplies; });
    confirmPositive();
    runFrame();
    EXPECT_EQ(strayReplies, 0);
    EXPECT_EQ(listeners(events::kConfirmPositive) + listeners(events::kConfirmNegative), 0u);
    ASSERT_EQ(host.countOf("showVideoReward"), 1u);

    // The stray waits for a failure while a success arrives, so it would not be called in any
    // case. What proves the removal by name is the listener count of zero below.
    dispatcher->addCustomEventListener(events::kVideoFailed, [&strayReplies](engine::EventCustom*) { ++strayReplies; });
    adstirSuccess();
    advance(0.1f);
    EXPECT_EQ(strayReplies, 0);
    EXPECT_EQ(allReplyListeners(), 0u);
    EXPECT_EQ(outcomes, std::vector<std::string>{"answer"});
}

TEST_F(RetryVideoTest, AcceptedVideoGrantsTheAnswerOnlyWhenWatchedToTheEnd) {
    RetryLayer* popup = open();
    tapButton(popup, "result/retry/btn_answer.png");
    confirmPositive();
    runFrame();
    EXPECT_EQ(host.countOf("showVideoReward"), 1u);
    // Accepting swaps the confirmation pair for the video pair, so the two are not registered
    // together.
    EXPECT_EQ(listeners(events::kConfirmPositive) + listeners(events::kConfirmNegative), 0u);
    EXPECT_EQ(listeners(events::kVideoSuccess), 1u);
    EXPECT_EQ(listeners(events::kVideoFailed), 1u);

    adstirFailed();
    runFrame();
    // A failed video clears its listeners and grants nothing, which leaves the popup ready for
    // another try.
    EXPECT_EQ(allReplyListeners(), 0u);
    EXPECT_TRUE(outcomes.empty());

    // The player may try again; this time the video reports success from the host's thread.
    tapButton(popup, "result/retry/btn_answer.png");
    confirmPositive();
    runFrame();
    // Joining the thread makes sure the report has been made before frames advance, so the outcome
    // does not depend on timing.
    std::thread(adstirSuccess).join();
    advance(0.1f);
    EXPECT_EQ(outcomes, std::vector<std::string>{"answer"});
    EXPECT_EQ(allReplyListeners(), 0u);
    // Granting the answer does not close the popup, unlike try again, which removes it.
    EXPECT_NE(popup->getParent(), nullptr);
}

TEST_F(RetryVideoTest, VideoSuccessHandsTheAnswerToTheMainThreadQueue) {
    openWithVideoPlaying();
    // Sent straight through the dispatcher, so the handler has finished when this call returns.
    // The listeners are gone at once, while the answer waits for the next frame.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(events::kVideoSuccess);
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(allReplyListeners(), 0u);
    runFrame();
    EXPECT_EQ(outcomes, std::vector<std::string>{"answer"});
}

TEST_F(RetryVideoTest, RepliesAfterThePopupIsGoneReachNothing) {
    // Removed while the confirmation is pending.
    RetryLayer* first = open();
    tapButton(first, "result/retry/btn_answer.png");
    first->removeFromParent();
    // Checked before any reply is sent: removing the popup is itself what unregisters its
    // listeners.
    EXPECT_EQ(allReplyListeners(), 0u);
    confirmPositive();
    runFrame();
    EXPECT_EQ(host.countOf("showVideoReward"), 0u);

    // Removed while the video plays.
    RetryLayer* second = openWithVideoPlaying();
    second->removeFromParent();
    EXPECT_EQ(allReplyListeners(), 0u);
    adstirSuccess();
    advance(0.1f);

    // Removed between the video's success and the main-thread hand-over.
    RetryLayer* third = openWithVideoPlaying();
    // The success has been handled and the answer is queued, but no frame has run yet. The queued
    // call must notice that the popup has gone and drop the answer.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(events::kVideoSuccess);
    third->removeFromParent();
    advance(0.1f);

    // The outcomes were not cleared between the three popups, so this one check covers all of
    // them.
    EXPECT_TRUE(outcomes.empty());
}

// A configured keyword, what the player types, and whether the two must match.
struct KeywordCase {
    const char* answerKey;
    const char* typed;
    bool accepted;
};

class RetryKeywordTest : public RetryLayerTest, public ::testing::WithParamInterface<KeywordCase> {};

TEST_P(RetryKeywordTest, KeywordIsComparedByteForByte) {
    useLine(GetParam().answerKey);
    RetryLayer* popup = open();
    tapButton(popup, "result/retry/btn_answer.png");
    if (*GetParam().typed != '\0') type(popup, GetParam().typed);
    // The tap that opened the dialog played a sound, which has to be dropped before the silence of
    // the done button can be checked.
    audio()->clear();

    tapButton(popup, "line/input/btn_completed.png");

    EXPECT_TRUE(effects().empty());  // done is silent
    EXPECT_EQ(popup->getKeywordText(), GetParam().typed);
    EXPECT_EQ(keyAccepted(), GetParam().accepted);
    EXPECT_EQ(outcomes, GetParam().accepted ? std::vector<std::string>{"answer"} : std::vector<std::string>{});
    // A refusal opens the failed dialog with its message once; an accepted keyword shows no
    // message.
    EXPECT_EQ(findText(popup, "キーワードが違います。").size(), GetParam().accepted ? 0u : 1u);
    // The keyword dialog is left in place either way.
    EXPECT_NE(findByImage(popup, "image/line/input/base.png"), nullptr);
}

// The input is not trimmed, and neither case nor letter width is evened out. A trailing space
// makes six bytes against five, a capital changes one byte, and the full-width spelling takes
// three bytes a letter in UTF-8. The katakana row shows that non-ASCII keywords match too.
INSTANTIATE_TEST_SUITE_P(Keywords, RetryKeywordTest,
                         ::testing::Values(KeywordCase{"quilo", "quilo", true}, KeywordCase{"quilo", "quilo ", false},
                                           KeywordCase{"quilo", "Quilo", false},
                                           KeywordCase{"quilo", "ｑｕｉｌｏ", false},
                                           KeywordCase{"クイズ", "クイズ", true}, KeywordCase{"quilo", "", false},
                                           KeywordCase{"", "", true}));

TEST_F(RetryLayerTest, AcceptedKeywordIsRememberedForEveryLaterPopup) {
    useLine("quilo");
    RetryLayer* first = open();
    tapButton(first, "result/retry/btn_answer.png");
    type(first, "quilo");
    tapButton(first, "line/input/btn_completed.png");
    first->removeFromParent();

    RetryLayer* second = open();
    tapButton(second, "result/retry/btn_answer.png");
    // The first entry comes from the accepted keyword, the second directly from the second popup's
    // answer button. The flag lives in the settings store, so it outlasts the popup that set it.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"answer", "answer"}));
    EXPECT_EQ(findByImage(second, "image/line/input/base.png"), nullptr);
}

TEST_F(RetryLayerTest, KeywordDialogLayout) {
    useLine("quilo");
    RetryLayer* popup = open();
    tapButton(popup, "result/retry/btn_answer.png");
    // The dialog stands a little above the middle; the keyword frame over the done button, the
    // close button on the panel's top right corner.
    const engine::Node* panel = findByImage(popup, "image/line/input/base.png");
    EXPECT_TRUE(centredAcross(panel, popup));
    EXPECT_GT(worldCentre(panel).y, worldCentre(popup).y);
    const engine::Node* done = findButton(popup, "image/line/input/btn_completed.png");
    const engine::Node* frame = findByImage(popup, "image/line/input/input_frame.png");
    EXPECT_TRUE(topToBottom({frame, done}));
    for (const engine::Node* part : {frame, done}) {
        EXPECT_TRUE(liesInside(part, panel));
        EXPECT_TRUE(centredAcross(part, panel));
    }
    const Vec2 close = worldCentre(findButton(popup, "image/line/input/btn_close.png"));
    const engine::Rect panelBox = panel->getWorldBoundingBox();
    // Only the close button's centre has to be on the panel, so the button may stick out over the
    // edge.
    EXPECT_TRUE(panelBox.containsPoint(close));
    EXPECT_GT(close.x, frame->getWorldBoundingBox().getMaxX());
    EXPECT_GT(close.y, frame->getWorldBoundingBox().getMaxY());
    const engine::EditBox* box = editBox(popup);
    ASSERT_NE(box, nullptr);
    // At natural size the 400 x 90 frame leaves 20 on each side of the box and 30 in height.
    EXPECT_EQ(box->getContentSize(), engine::Size(360, 60));
    EXPECT_TRUE(centredAcross(box, frame));
    EXPECT_EQ(findText(popup, "キーワードを入力してください").size(), 1u);
}

TEST_F(RetryLayerTest, EditBoxMovesOntoTheFrameOnlyWhenTextWasTyped) {
    useLine("quilo");
    RetryLayer* popup = open();
    tapButton(popup, "result/retry/btn_answer.png");
    engine::EditBox* box = editBox(popup);
    engine::Node* placeholder = findText(popup, "キーワードを入力してください").front();
    const Vec2 frame = worldCentre(findByImage(popup, "image/line/input/input_frame.png"));

    tapNode(box);
    EXPECT_FALSE(placeholder->isVisible());
    box->endEditing();
    EXPECT_TRUE(placeholder->isVisible());
    // With nothing typed, the box rests 20 above the frame's centre and the placeholder is visible
    // again.
    EXPECT_EQ(worldCentre(box), frame + Vec2(0, 20));

    type(popup, "ab");
    EXPECT_EQ(popup->getKeywordText(), "ab");
    EXPECT_FALSE(placeholder->isVisible());
    // With text in it, the box sits exactly on the frame and the placeholder stays hidden.
    EXPECT_EQ(worldCentre(box), frame);
    // Return only ends the typing. The keyword is submitted by the done button, so neither a
    // callback nor a confirmation may follow.
    box->pressReturn();
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(host.countOf("confirmMessage"), 0u);
}

TEST_F(RetryLayerTest, KeywordAndLineDialogsBringTheRetryAdBackButTheFailedDialogDoesNot) {
    useLine("quilo");
    RetryLayer* popup = open();

    tapButton(popup, "result/retry/btn_answer.png");
    EXPECT_EQ(placesOf("hideRectangle"), std::vector<int>{NativeManager::Retry});
    type(popup, "wrong");
    tapButton(popup, "line/input/btn_completed.png");
    // The failed dialog hides the ad again although the keyword dialog beneath it already had.
    EXPECT_EQ(placesOf("hideRectangle"), (std::vector<int>{NativeManager::Retry, NativeManager::Retry}));
    audio()->clear();
    tapButton(popup, "popup/btn_close.png");
    EXPECT_EQ(effects(), std::vector<std::string>{"tap.mp3"});
    EXPECT_TRUE(findText(popup, "キーワードが違います。").empty());
    // The keyword dialog is still open under the failed one, so the ad has to stay hidden until
    // that closes too.
    EXPECT_EQ(host.countOf("showRectangle"), 0u);
    // The keyword dialog is usable again with the typed text.
    EXPECT_EQ(editBox(popup)->getText(), "wrong");
    tapButton(popup, "line/input/btn_close.png");
    EXPECT_EQ(findByImage(popup, "image/line/input/base.png"), nullptr);
    ASSERT_EQ(host.countOf("showRectangle"), 1u);
    EXPECT_EQ(intArg(host.callsOf("showRectangle").front(), 0), NativeManager::Retry);
    EXPECT_FLOAT_EQ(floatArg(host.callsOf("showRectangle").front(), 1), 20.0f);

    tapButton(popup, "result/retry/btn_answer.png");
    tapButton(popup, "line/input/word_link.png");
    EXPECT_EQ(findByImage(popup, "image/line/input/base.png"), nullptr);
    ASSERT_NE(findByImage(popup, "image/line/friend/dialog.png"), nullptr);
    tapButton(popup, "line/friend/btn_close.png");
    EXPECT_EQ(findByImage(popup, "image/line/friend/dialog.png"), nullptr);
    // One show came from closing the keyword dialog, the other from the whole second visit.
    // Passing from the keyword dialog to the LINE dialog therefore adds no show of its own.
    EXPECT_EQ(placesOf("showRectangle"), (std::vector<int>{NativeManager::Retry, NativeManager::Retry}));
    EXPECT_TRUE(outcomes.empty());
}

// Both dialogs stand on a panel in the middle of the popup, every part of them on the panel.
TEST_F(RetryLayerTest, LineAndFailedDialogsPlaceTheirButtonsOnThePanel) {
    RetryLayer* popup = openLineDialog();
    // The add-friend link at the top left, the app name's balloon left of the copy button,
    // the big add-friend button at the foot and the close button on the top right corner.
    const engine::Node* dialog = findByImage(popup, "image/line/friend/dialog.png");
    const engine::Node* lineClose = findButton(popup, "image/line/friend/btn_close.png");
    const engine::Node* line = findButton(popup, "image/line/friend/btn_line.png");
    const engine::Node* lineSmall = findButton(popup, "image/line/friend/btn_line_s.png");
    const engine::Node* balloon = findByImage(popup, "image/line/friend/fukidashi.png");
    const engine::Node* copy = findButton(popup, "image/line/friend/btn_copy.png");
    EXPECT_TRUE(centredOn(dialog, popup));
    for (const engine::Node* part : {lineClose, line, lineSmall, balloon, copy}) {
        ASSERT_NE(part, nullptr);
        // Tested by centres rather than whole boxes, because the close button in the corner may
        // overlap the edge.
        EXPECT_TRUE(dialog->getWorldBoundingBox().containsPoint(worldCentre(part))) << part->getDescriptionImage();
    }
    EXPECT_TRUE(topToBottom({lineSmall, balloon, line}));
    EXPECT_TRUE(onOneLine({balloon, copy}));
    EXPECT_TRUE(leftToRight({balloon, copy}));
    EXPECT_LT(worldCentre(lineSmall).x, worldCentre(dialog).x);
    EXPECT_TRUE(centredAcross(line, dialog));
    EXPECT_GT(worldCentre(lineClose).x, copy->getWorldBoundingBox().getMaxX());
    EXPECT_GT(worldCentre(lineClose).y, lineSmall->getWorldBoundingBox().getMaxY());
    popup->removeFromParent();

    // The first popup left without a keyword being entered, so the answer button opens the keyword
    // dialog again here.
    useLine("quilo");
    popup = open();
    tapButton(popup, "result/retry/btn_answer.png");
    type(popup, "wrong");
    tapButton(popup, "line/input/btn_completed.png");
    engine::Node* panel = findByImage(popup, "image/popup/popup_bg.png");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(centredOn(panel, popup));
    const auto messages = findText(popup, "キーワードが違います。");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(centredAcross(messages.front(), panel));
    EXPECT_TRUE(liesInside(messages.front(), panel));
    // Leaves at least 60 free on either side: on the 560-wide panel the message may be at most 440
    // wide.
    EXPECT_LE(messages.front()->getWorldBoundingBox().size.width, panel->getWorldBoundingBox().size.width - 120.0f);
    const auto* label = dynamic_cast<const engine::Label*>(messages.front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getTextColor(), engine::Color4B::BLACK);
    EXPECT_FLOAT_EQ(label->getFontSize(), 35.0f);
    engine::Button* close = findButton(popup, "image/popup/btn_close.png");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(centredAcross(close, panel));
    EXPECT_TRUE(liesInside(close, panel));
    EXPECT_TRUE(topToBottom({messages.front(), close}));
}

TEST_F(RetryLayerTest, LineDialogOpensTheAccountAndCopiesTheAppNameSilently) {
    RetryLayer* popup = openLineDialog();
    EXPECT_EQ(findText(popup, "ヴォルニク").size(), 1u);
    tapButton(popup, "line/friend/btn_line.png");
    tapButton(popup, "line/friend/btn_line_s.png");
    // The large and the small add-friend button reach the same callback.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"line", "line"}));
    EXPECT_EQ(effects(), (std::vector<std::string>{"tap.mp3", "tap.mp3"}));

    audio()->clear();
    // The balloon showing the app name works as a second copy button, hence the two copies
    // expected below.
    tapButton(popup, "line/friend/fukidashi.png");
    tapButton(popup, "line/friend/btn_copy.png");
    EXPECT_TRUE(effects().empty());
    ASSERT_EQ(host.countOf("copyToClipBoard"), 2u);
    for (const auto& call : host.callsOf("copyToClipBoard")) EXPECT_EQ(stringArg(call, 0), "ヴォルニク");
    EXPECT_NE(findByImage(popup, "image/line/friend/dialog.png"), nullptr);
    // Nothing under the dialog reacts: the popup's own try-again button is covered.
    tapButton(popup, "result/retry/btn_again.png");
    // Still the two entries from the add-friend buttons; a tap that got through would have added
    // "again" as a third.
    EXPECT_EQ(outcomes.size(), 2u);
}

}  // namespace
}  // namespace vornik::test
