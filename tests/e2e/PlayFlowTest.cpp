// The picture-riddle loop played through vornik: clear, next section and next stage; a miss,
// retry and again; an answer revealed by keyword; and the hints, three free then one through
// the questionnaire. Each checks the screen names the host saw and the settings written.

#include "e2e/PlayDriver.h"

namespace e2e {
namespace {

using PlayFlowTest = PlayDriverTest;

// Stage 2's answers: the red apple of section 1, the blue bird of section 2.
constexpr float kApple[] = {227, 921};
constexpr float kBird[] = {260, 109};

TEST_F(PlayFlowTest, ClearNextSectionAndNextStage) {
    serveDemo();
    startAtFirstRiddle();
    closeQuestion();
    ASSERT_TRUE(answerAt("stage_02.png", kApple[0], kApple[1]));
    ASSERT_TRUE(tapImage("result/next/btn_next.png"));
    closeQuestion();
    ASSERT_TRUE(answerAt("stage_02.png", kBird[0], kBird[1]));
    ASSERT_TRUE(tapImage("result/next/btn_next.png"));
    waitForScene("MojiPlay");

    EXPECT_EQ(screensStartingWith({"ステージ2", "正解", "不正解"}),
              (std::vector<std::string>{"ステージ2_1", "正解2_1", "ステージ2_2", "正解2_2"}));
    EXPECT_EQ(setting("StageStatus2-1"), "2");
    EXPECT_EQ(setting("StageStatus2-2"), "2");
    EXPECT_EQ(setting("StageStatus3-1"), "1");
}

TEST_F(PlayFlowTest, MissRetryAgainThenTheAnswerByKeyword) {
    serveDemo({{"\"use_answer_movie_reward\": 1", "\"use_answer_movie_reward\": 0"}});
    startAtFirstRiddle();
    closeQuestion();
    ASSERT_FALSE(answerAt("stage_02.png", 600, 200));
    ASSERT_TRUE(tapImage("result/retry/btn_again.png"));
    closeQuestion();
    ASSERT_FALSE(answerAt("stage_02.png", 600, 200));
    ASSERT_TRUE(tapImage("result/retry/btn_answer.png"));
    ASSERT_TRUE(tapMarker("EditBox "));
    run("type vornik");
    ASSERT_TRUE(tapImage("line/input/btn_completed.png"));
    run("wait 0.5");
    ASSERT_TRUE(tapImage("result/clear/btn_close.png"));
    NodeBox next;
    EXPECT_TRUE(findVisible("image=\"image/result/next/btn_next.png\"", next));

    EXPECT_EQ(screensStartingWith({"ステージ2", "正解", "不正解", "答えを見る"}),
              (std::vector<std::string>{"ステージ2_1", "不正解2_1", "ステージ2_1", "不正解2_1", "答えを見る2_1",
                                        "正解2_1"}));
    EXPECT_EQ(setting("StageStatus2-1"), "2");
    EXPECT_EQ(setting("StageStatus2-2"), "1");
    EXPECT_EQ(setting("AnswerKeyInputed"), "true");
}

TEST_F(PlayFlowTest, ThreeFreeHintsThenTheQuestionnaire) {
    serveDemo({{"\"use_hint_movie_reward\": 1", "\"use_hint_movie_reward\": 0"}});
    startAtFirstRiddle();
    closeQuestion();
    auto takeHint = [this] {
        ASSERT_TRUE(tapImage("play/btn_hint.png"));
        ASSERT_TRUE(tapImage("popup/btn_hint_see.png"));
    };
    takeHint();
    ASSERT_TRUE(tapImage("popup/btn_close.png"));  // the hint
    ASSERT_TRUE(tapImage("play/btn_hint.png"));    // unlocked: straight to the hint
    ASSERT_TRUE(tapImage("popup/btn_close.png"));
    ASSERT_TRUE(answerAt("stage_02.png", kApple[0], kApple[1]));
    ASSERT_TRUE(tapImage("result/next/btn_next.png"));
    closeQuestion();
    takeHint();
    ASSERT_TRUE(tapImage("popup/btn_close.png"));
    ASSERT_TRUE(answerAt("stage_02.png", kBird[0], kBird[1]));
    ASSERT_TRUE(tapImage("result/next/btn_next.png"));

    // The word puzzle takes the third free hint, then is spelled: り, ん, ご.
    waitForScene("MojiPlay");
    readOverlay();
    closeQuestion();
    takeHint();
    ASSERT_TRUE(tapImage("popup/btn_close.png"));
    for (const char* letter : {"り", "ん", "ご"}) ASSERT_TRUE(tapMarker(std::string("text=\"") + letter + "\""));
    ASSERT_TRUE(tapImage("moji/btn_ok.png"));
    run("wait 0.5");
    ASSERT_TRUE(tapImage("result/clear/btn_close.png"));
    ASSERT_TRUE(tapImage("result/next/btn_next.png"));

    // Stage 4: the fourth hint asks first and comes through the questionnaire.
    waitForScene("Play");
    readOverlay();
    closeQuestion();
    takeHint();
    run("host confirm yes");
    run("until node QandALayer");
    for (int i = 0; i < 10 && !tapImage("qa/btn_end.png"); ++i) {
        ASSERT_TRUE(tapImage("qa/btn_qa.png"));
        run("wait 0.3");
        tapImage("qa/btn_next.png");
    }
    run("until node HintLayer");

    EXPECT_EQ(screensStartingWith({"ボーナスヒント", "動画ヒント"}),
              (std::vector<std::string>{"ボーナスヒント2_1", "ボーナスヒント2_2", "ボーナスヒント3_1"}));
    const std::string log = [this] {
        std::string all;
        for (const std::string& line : hostLog()) all += line + "\n";
        return all;
    }();
    EXPECT_NE(log.find("\"name\":\"confirmMessage\""), std::string::npos);
    EXPECT_EQ(setting("CheckHintCount"), "3");
    for (const char* key : {"CheckHint2-1", "CheckHint2-2", "CheckHint3-1", "CheckHint4-1"}) {
        EXPECT_EQ(setting(key), "true") << key;
    }
}

}  // namespace
}  // namespace e2e
