// The word puzzle played through vornik, as the first stage of a small document: りんご spelled
// to a clear and on to the next stage; the right letters in the wrong order, a miss, and the
// retry popup's again button giving every letter back. Each checks the screen names the host
// saw and the progress written.

#include <gtest/gtest.h>

#include "e2e/E2eFixture.h"

namespace e2e {
namespace {

/// Tiles and slots are both made from this image: 3 slots for りんご and 14 letter tiles.
constexpr const char* kTileMarker = " image=\"image/moji/bg_answer.png\"";
constexpr int kSlots = 3;
constexpr int kTiles = 14;

class WordPuzzleFlowTest : public E2eTest {
protected:
    /// Stage 1 is the demo's りんご puzzle, stage 2 a story stage; nothing else.
    void SetUp() override {
        E2eTest::SetUp();
        serveDocument(oneStageDocument("data_moji", 3));
    }

    /// From the title to the puzzle with its story overlay read and its question closed.
    void startPuzzle() {
        launch();
        run("until scene Top 20");
        run("wait 0.6");
        run("tap 320 315");
        waitForScene("MojiPlay");
        readOverlay();
        ASSERT_TRUE(tapImage("popup/btn_close.png"));
    }

    void spell(std::initializer_list<const char*> letters) {
        for (const char* letter : letters) ASSERT_TRUE(tapText(letter)) << letter;
    }

    bool confirming() { return countVisible(" image=\"image/moji/btn_ok.png\"") == 1; }
};

TEST_F(WordPuzzleFlowTest, SpelledInOrderClearsAndTheNextPopupLeadsToTheNextStage) {
    startPuzzle();
    spell({"り", "ん"});
    EXPECT_FALSE(confirming());
    spell({"ご"});
    ASSERT_TRUE(confirming());
    EXPECT_EQ(countVisible(kTileMarker), kSlots + kTiles - 3);  // the placed tiles are hidden

    ASSERT_TRUE(tapImage("moji/btn_ok.png"));
    run("wait 0.5");
    ASSERT_TRUE(tapImage("result/clear/btn_close.png"));
    NodeBox answer;
    EXPECT_TRUE(findVisible(" text=\"こたえは「りんご」。木になる赤い果物だよ。\"", answer));
    EXPECT_TRUE(findVisible(" image=\"image/answer/word_03.png\"", answer));
    ASSERT_TRUE(tapImage("result/next/btn_next.png"));
    waitForScene("TextScene");

    EXPECT_EQ(screensStartingWith({"ステージ", "正解", "不正解"}),
              (std::vector<std::string>{"ステージ1_1", "正解1_1", "ステージ2"}));
    EXPECT_EQ(setting("StageStatus1-1"), "2");
    EXPECT_EQ(setting("StageStatus2-1"), "1");
    run("quit");
    EXPECT_EQ(vornik_->finish(), 0);
}

TEST_F(WordPuzzleFlowTest, WrongOrderMissesAndAgainGivesEveryLetterBack) {
    startPuzzle();
    spell({"ご", "ん", "り"});
    ASSERT_TRUE(confirming());
    ASSERT_TRUE(tapImage("moji/btn_ok.png"));
    run("wait 0.5");
    ASSERT_TRUE(tapImage("result/miss/btn_close.png"));
    ASSERT_TRUE(tapImage("result/retry/btn_again.png"));

    // Every slot empty, every tile back, no confirm step; the question is not asked again.
    EXPECT_FALSE(confirming());
    EXPECT_EQ(countVisible(kTileMarker), kSlots + kTiles);
    NodeBox question;
    EXPECT_FALSE(findVisible(" image=\"image/popup/btn_close.png\"", question));
    EXPECT_EQ(setting("StageStatus1-1"), "1");

    spell({"り", "ん", "ご"});
    ASSERT_TRUE(tapImage("moji/btn_ok.png"));
    run("wait 0.5");
    EXPECT_TRUE(tapImage("result/clear/btn_close.png"));

    EXPECT_EQ(screensStartingWith({"ステージ", "正解", "不正解"}),
              (std::vector<std::string>{"ステージ1_1", "不正解1_0", "正解1_1"}));
    EXPECT_EQ(setting("StageStatus1-1"), "2");
    EXPECT_EQ(setting("StageStatus2-1"), "1");
}

}  // namespace
}  // namespace e2e
