// The picture-riddle loop played through vornik: clear, next section and next stage; a miss,
// retry and again; an answer revealed by keyword; and the hints, three free then one through
// the questionnaire. Each checks the screen names the host saw and the settings written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "e2e/E2eFixture.h"

namespace e2e {
namespace {

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

class PlayFlowTest : public E2eTest {
protected:
    /// Serves the demo document with the given remote switches replaced, so that no review
    /// prompt, trap ad or interstitial interrupts the scripted play unless a test wants it.
    void serveDemo(std::vector<std::pair<std::string, std::string>> switches = {}) {
        switches.insert(switches.begin(), {{"\"review_count\": 5", "\"review_count\": 1000"},
                                           {"\"trap_count\": 3", "\"trap_count\": 1000"},
                                           {"\"interstitial_count\": 4", "\"interstitial_count\": 1000"},
                                           {"\"qa_trap_count\": 2", "\"qa_trap_count\": 1000"}});
        std::string document = demoDocument();
        for (const auto& [from, to] : switches) {
            const size_t at = document.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            document.replace(at, from.size(), to);
        }
        server_->serve("/quilo/vornik_demo.json", document);
    }

    /// The class of the running scene's main node, from the tree dump ("" during a transition).
    std::string mainClass() {
        const std::string dump = run("dump");
        const auto lineStart = dump.find("\n  ");
        if (dump.rfind("Scene ", 0) != 0 || lineStart == std::string::npos) return {};
        const auto nameStart = lineStart + 3;
        return dump.substr(nameStart, dump.find(' ', nameStart) - nameStart);
    }

    /// The box of the front-most visible node whose dump line holds `marker`; false when none.
    bool findVisible(const std::string& marker, Box& box) {
        const std::string dump = run("dump");
        bool found = false;
        size_t from = 0;
        for (size_t at; (at = dump.find(marker, from)) != std::string::npos; from = at + 1) {
            const size_t lineStart = dump.rfind('\n', at) + 1;
            const std::string line = dump.substr(lineStart, dump.find('\n', at) - lineStart);
            if (line.find("visible=1") == std::string::npos) continue;
            const size_t boxAt = line.find("box=") + 4;
            found = std::sscanf(line.c_str() + boxAt, "%f,%f,%f,%f", &box.x, &box.y, &box.w, &box.h) == 4;
        }
        return found;
    }

    bool tapMarker(const std::string& marker) {
        Box box;
        if (!findVisible(marker, box)) return false;
        run("tap " + std::to_string(box.x + box.w / 2) + " " + std::to_string(box.y + box.h / 2));
        run("wait 0.2");
        return true;
    }
    bool tapImage(const std::string& image) { return tapMarker("image=\"image/" + image + "\""); }

    /// Taps a point of the illustration given in picture pixels from its top-left corner.
    void tapIllustration(const std::string& illust, float px, float py) {
        Box box;
        ASSERT_TRUE(findVisible("image=\"image/illust/" + illust + "\"", box));
        const float scale = box.w / pictureWidth(illust);
        run("tap " + std::to_string(box.x + px * scale) + " " + std::to_string(box.y + box.h - py * scale));
    }

    static float pictureWidth(const std::string& illust) {
        std::ifstream png(std::filesystem::path(assetsDir()) / "image" / "illust" / illust, std::ios::binary);
        unsigned char header[24] = {};
        png.read(reinterpret_cast<char*>(header), sizeof header);
        return static_cast<float>((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19]);
    }

    /// From the title to the first riddle (stage 2) with its question showing.
    void startAtFirstRiddle() {
        launch();
        run("until scene Top 20");
        run("wait 0.6");
        run("tap 320 315");
        run("until scene TextScene");
        for (int i = 0; i < 60 && mainClass() != "Play"; ++i) {
            run("tap 320 568");
            run("wait 0.6");
        }
        ASSERT_EQ(mainClass(), "Play");
        run("wait 1");
        readOverlay();
    }

    /// Pages through the story overlay a fresh stage shows above its question.
    void readOverlay() {
        for (int i = 0; i < 60 && tapImage("play/alpha_bg.png"); ++i) run("wait 0.4");
    }

    void closeQuestion() { ASSERT_TRUE(tapImage("popup/btn_close.png")); }

    /// Answers at the picture point, closes the verdict, returns whether it was a clear.
    bool answerAt(const std::string& illust, float px, float py) {
        tapIllustration(illust, px, py);
        run("wait 1.6");
        if (tapImage("result/clear/btn_close.png")) return true;
        EXPECT_TRUE(tapImage("result/miss/btn_close.png"));
        return false;
    }

    void waitForScene(const std::string& name) { run("until scene " + name); run("wait 1"); }

    std::string setting(const std::string& key) {
        const std::string lines = "\n" + settings();
        const std::string start = "\n" + key + "=";
        const size_t at = lines.find(start);
        if (at == std::string::npos) return {};
        const size_t value = at + start.size();
        return lines.substr(value, lines.find('\n', value) - value);
    }

    std::vector<std::string> screensStartingWith(const std::vector<std::string>& prefixes) const {
        std::vector<std::string> picked;
        for (const std::string& name : screens()) {
            for (const std::string& prefix : prefixes) {
                if (name.rfind(prefix, 0) == 0) picked.push_back(name);
            }
        }
        return picked;
    }
};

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
    Box next;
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
