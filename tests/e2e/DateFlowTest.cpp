// The date played through vornik. ミカ's café date (clear score 4) as the first stage of a
// small document: won at exactly its clear score, and missed, retried and won by the score
// the two attempts add up to. The branching date of stage 28 (clear score 6), reached through
// the stories before it: one point short opens ending 29 and leaves 28 uncleared; exactly
// six opens ending 30 and clears 28. Each checks the screen names and the progress written.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/E2eFixture.h"

namespace e2e {
namespace {

/// A chosen answer and the grade card it must bring ("bad", "normal" or "good").
struct Answer {
    const char* text;
    const char* grade;
};

class DateFlowTest : public E2eTest {
protected:
    /// Stage 1 is the demo's café date with ミカ, stage 2 a story stage.
    void serveCafeDate() { serveDocument(oneStageDocument("data_date", 9)); }

    /// The demo's stories 1 to 30 with their texts cut to one letter, and the branching date
    /// as the only playable stage, so that starting from the title reads straight through to 28.
    void serveBranchingDate() {
        serveDocument(tailoredDocument([](rapidjson::Document& document) {
            auto& allocator = document.GetAllocator();
            rapidjson::Value stories(rapidjson::kArrayType);
            for (int stage = 1; stage <= 30; ++stage) {
                rapidjson::Value story = stageRecord(document, "data", stage, stage);
                if (stage != 28) story["text"].SetString("…", allocator);
                stories.PushBack(story, allocator);
            }
            rapidjson::Value dates(rapidjson::kArrayType);
            dates.PushBack(stageRecord(document, "data_date", 28, 28), allocator);
            document["data"] = stories;
            document["data_date"] = dates;
            document["data_quilo"].SetArray();
            document["data_moji"].SetArray();
        }));
    }

    void startFromTheTitle() {
        launch();
        run("until scene Top 20");
        run("wait 0.6");
        run("tap 320 315");
        run("wait 1");
    }

    /// Taps through one-letter story stages until the date scene runs (at most `stories`).
    void readStoriesToTheDate(int stories) {
        for (int i = 0; i < stories && mainClass() == "TextScene"; ++i) {
            run("tap 320 568");
            run("wait 1");
        }
        ASSERT_EQ(mainClass(), "DatePlay");
    }

    /// Reads the date's story overlay and takes the intro card away.
    void beginDate() {
        readOverlay();
        ASSERT_TRUE(tapImage("moji/black.png"));
    }

    /// Chooses, decides, checks the grade card and goes on with its next button.
    void answer(const Answer& choice) {
        ASSERT_TRUE(tapText(choice.text)) << choice.text;
        ASSERT_TRUE(tapImage("date/btn_decision.png")) << choice.text;
        NodeBox card;
        EXPECT_TRUE(findVisible(std::string(" image=\"image/date/bg_") + choice.grade + ".png\"", card))
            << choice.text;
        EXPECT_TRUE(findVisible(std::string(" image=\"image/date/") + choice.grade + ".png\"", card)) << choice.text;
        ASSERT_TRUE(tapImage("date/btn_next.png")) << choice.text;
    }

    void answerAll(const std::vector<Answer>& choices) {
        for (const Answer& choice : choices) {
            answer(choice);
            if (HasFatalFailure()) return;
        }
        run("wait 0.5");
    }

    /// Taps through the ending story that runs now; returns the scene it hands over to.
    std::string readEnding() {
        for (int i = 0; i < 10 && mainClass() == "TextScene"; ++i) {
            run("tap 320 568");
            run("wait 1");
        }
        return mainClass();
    }

    /// From a fresh start through the stories to the branching date, answered with its first
    /// three answers and then `phoneCall`, up to the ending's story scene.
    void playBranchingDate(const Answer& phoneCall);
};

TEST_F(DateFlowTest, ReachingTheClearScoreExactlyClearsTheDate) {
    serveCafeDate();
    startFromTheTitle();
    waitForScene("DatePlay");
    ASSERT_NO_FATAL_FAILURE(beginDate());

    // A first thought taken back counts for nothing: 2 + 1 + 1 = 4, the clear score.
    ASSERT_TRUE(tapText("お水でいいや"));
    ASSERT_TRUE(tapImage("date/btn_rethink.png"));
    EXPECT_EQ(countVisible(" image=\"image/date/choice.png\""), 4);
    ASSERT_NO_FATAL_FAILURE(answerAll({{"いちごミルク", "good"}, {"ダイエット中…", "normal"}, {"考えとく", "normal"}}));
    ASSERT_TRUE(tapImage("result/clear/btn_close.png"));
    waitForScene("TextScene");

    EXPECT_EQ(screensStartingWith({"ステージ", "正解", "不正解"}), (std::vector<std::string>{"正解1_1", "ステージ2"}));
    EXPECT_EQ(setting("StageStatus1-1"), "2");
    EXPECT_EQ(setting("StageStatus2-1"), "1");
    run("quit");
    EXPECT_EQ(vornik_->finish(), 0);
}

TEST_F(DateFlowTest, AMissedDateTriedAgainAddsToTheEarlierScore) {
    serveCafeDate();
    startFromTheTitle();
    waitForScene("DatePlay");
    ASSERT_NO_FATAL_FAILURE(beginDate());

    ASSERT_NO_FATAL_FAILURE(answerAll({{"ブラックコーヒー", "normal"}, {"ダイエット中…", "normal"}, {"考えとく", "normal"}}));
    ASSERT_TRUE(tapImage("result/miss/btn_close.png"));  // 3 of 4
    NodeBox retry;
    EXPECT_TRUE(findVisible(" image=\"image/date/bg_retry1.png\"", retry));  // ミカ's gender
    EXPECT_EQ(setting("StageStatus1-1"), "1");
    ASSERT_TRUE(tapImage("result/retry/btn_again.png"));

    // The first question again; one point more is enough, as the first attempt's 3 still count.
    NodeBox question;
    EXPECT_TRUE(findVisible(" text=\"ねえ、なに飲む？\"", question));
    ASSERT_NO_FATAL_FAILURE(answerAll({{"お水でいいや", "bad"}, {"ひとりで食べたい", "bad"}, {"次は別の店で", "normal"}}));
    ASSERT_TRUE(tapImage("result/clear/btn_close.png"));
    waitForScene("TextScene");

    EXPECT_EQ(screensStartingWith({"正解", "不正解"}),
              (std::vector<std::string>{"不正解1_0", "正解1_1"}));
    EXPECT_EQ(setting("StageStatus1-1"), "2");
    EXPECT_EQ(setting("StageStatus2-1"), "1");
}

// Stage 28's answers: 2 + 1 + 2 = 5 after three questions; the phone call decides.
const std::vector<Answer> kNightWithoutTheCall = {
    {"いっしょに調べよう", "good"}, {"ちょっと寒い", "normal"}, {"いっしょに迷おう", "good"}};
void DateFlowTest::playBranchingDate(const Answer& phoneCall) {
    serveBranchingDate();
    startFromTheTitle();
    ASSERT_NO_FATAL_FAILURE(readStoriesToTheDate(27));
    run("wait 1");
    ASSERT_NO_FATAL_FAILURE(beginDate());
    std::vector<Answer> choices = kNightWithoutTheCall;
    choices.push_back(phoneCall);
    ASSERT_NO_FATAL_FAILURE(answerAll(choices));
    waitForScene("TextScene");
}

/// The screens from the last story before the date on: verdicts, the stories 27 to 30, and
/// where the endings lead (the title's own name only once the opening one is past).
const std::vector<std::string> kEndgameScreens = {"正解", "不正解", "ステージ27", "ステージ28", "ステージ29",
                                                  "ステージ30", "ステージ選択"};

TEST_F(DateFlowTest, BranchingDateOnePointShortEndsInStageTwentyNine) {
    ASSERT_NO_FATAL_FAILURE(playBranchingDate({"番号ちがいです", "bad"}));  // 5 of 6
    NodeBox ending;
    EXPECT_TRUE(findVisible(" image=\"image/text/story_29.png\"", ending));
    EXPECT_EQ(setting("StageStatus28-1"), "1");
    EXPECT_EQ(setting("StageStatus29-1"), "1");
    EXPECT_EQ(setting("StageStatus30-1"), "");

    EXPECT_EQ(readEnding(), "StageSelect");
    EXPECT_EQ(screensStartingWith(kEndgameScreens),
              (std::vector<std::string>{"ステージ27", "ステージ29", "ステージ選択"}));
    EXPECT_EQ(setting("StageStatus29-1"), "2");
    EXPECT_EQ(setting("StageStatus28-1"), "1");
}

TEST_F(DateFlowTest, BranchingDateAtItsClearScoreEndsInStageThirty) {
    ASSERT_NO_FATAL_FAILURE(playBranchingDate({"もちろん", "normal"}));  // 6 of 6
    NodeBox ending;
    EXPECT_TRUE(findVisible(" image=\"image/text/story_30.png\"", ending));
    EXPECT_EQ(setting("StageStatus28-1"), "2");
    EXPECT_EQ(setting("StageStatus30-1"), "1");
    EXPECT_EQ(setting("StageStatus29-1"), "");

    EXPECT_EQ(readEnding(), "Top");
    EXPECT_EQ(screensStartingWith(kEndgameScreens),
              (std::vector<std::string>{"ステージ27", "正解28_1", "ステージ30"}));
    EXPECT_EQ(setting("StageStatus30-1"), "2");
    EXPECT_EQ(setting("StageStatus31-1"), "");
}

}  // namespace
}  // namespace e2e
