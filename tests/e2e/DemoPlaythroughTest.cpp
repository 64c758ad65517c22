// The whole demo from a fresh install to the ending, as served: every story read, every
// riddle answered at its answer point, every word spelled, every date won with the best
// answers, with the review prompts, trap ads and interstitials the remote switches bring
// closed as they come; the branching date ends in the good ending and back at the title.

#include <map>
#include <set>

#include <rapidjson/document.h>

#include "e2e/PlayDriver.h"

namespace e2e {
namespace {

// Plays by looking at the running scene and taking the answers from content, the same demo
// document the base fixture works with. The helpers use ASSERT, which leaves only the helper
// itself, so the test's loop has to check HasFatalFailure.
class DemoPlaythroughTest : public PlayDriverTest {
protected:
    void SetUp() override {
        PlayDriverTest::SetUp();
        // Parse copies the strings it reads, so the temporary text may go after this statement.
        content.Parse(demoDocument().c_str());
        ASSERT_FALSE(content.HasParseError());
    }

    // The pointer leads into content and holds while content is unchanged; an id not in the list
    // gives nullptr.
    const rapidjson::Value* stageRecord(const char* list, int stageId) const {
        for (const auto& stage : content[list].GetArray()) {
            if (stage["stageId"].GetInt() == stageId) return &stage;
        }
        return nullptr;
    }

    /// The stage and section of the latest "ステージ%d_%d" screen.
    std::pair<int, int> currentSection() const {
        const auto names = screens();
        // Newest first, and both numbers must be read: "ステージ2" yields one and "正解1_1" none, so
        // both are passed over. {0, 0} means no section screen was found.
        for (auto it = names.rbegin(); it != names.rend(); ++it) {
            int stage = 0;
            int section = 0;
            if (std::sscanf(it->c_str(), "ステージ%d_%d", &stage, &section) == 2) return {stage, section};
        }
        return {0, 0};
    }

    /// Closes the interstitial card, the trap ad and the review prompt when they are up.
    void closeInterruptions() {
        // hostLog() is read whole each time; seenLogLines skips what earlier calls handled, so an
        // old interstitial is not closed twice.
        const auto log = hostLog();
        for (size_t i = seenLogLines; i < log.size(); ++i) {
            if (log[i].find("\"name\":\"showInterstitial\"") != std::string::npos) {
                ASSERT_TRUE(tapText("Close")) << "the card's close button is in the dump";
            }
        }
        // The size is that of the copy read above, so lines logged in answer to these taps are
        // left for the next call.
        seenLogLines = log.size();
        for (int i = 0; i < 3; ++i) {
            NodeBox trapAd;
            // popup/btn_close.png also closes the question in briefed(), so it is tapped here only
            // while a trap ad is visible.
            const bool closed = tapImage("review/btn_nothanks.png") ||
                                (findVisible("TrapAd ", trapAd) && tapImage("popup/btn_close.png"));
            if (!closed) break;
            run("wait 0.3");
        }
    }

    void briefed() {
        run("wait 0.8");
        readOverlay();
        closeInterruptions();
        // The result is ignored, so a missing question does not fail here.
        tapImage("popup/btn_close.png");  // the question
        closeInterruptions();
    }

    // Expects the clear card first and the next card behind it, with interruptions closed before
    // each. A wrong answer shows up here, as the clear button is then not found.
    void leaveThroughNext(const std::string& what) {
        run("wait 0.5");
        closeInterruptions();
        ASSERT_TRUE(tapImage("result/clear/btn_close.png")) << what << " not cleared";
        run("wait 0.5");
        closeInterruptions();
        ASSERT_TRUE(tapImage("result/next/btn_next.png")) << what;
        run("wait 1.2");
    }

    void playRiddle() {
        briefed();
        const auto [stageId, sectionId] = currentSection();
        const rapidjson::Value* stage = stageRecord("data_quilo", stageId);
        ASSERT_NE(stage, nullptr) << stageId;
        for (const auto& section : (*stage)["section"].GetArray()) {
            // Sections are matched by id, not by position. Without a match nothing is tapped and
            // leaveThroughNext() fails.
            if (section["sectionId"].GetInt() != sectionId) continue;
            tapIllustration((*stage)["illust"].GetString(), section["answer_x"].GetFloat(),
                            section["answer_y"].GetFloat());
        }
        run("wait 1.1");
        leaveThroughNext("riddle " + std::to_string(stageId) + "-" + std::to_string(sectionId));
    }

    void playWord() {
        briefed();
        const int stageId = currentSection().first;
        const rapidjson::Value* stage = stageRecord("data_moji", stageId);
        ASSERT_NE(stage, nullptr) << stageId;
        const std::string word = (*stage)["word"].GetString();
        // A nine-byte word is cut at 0, 3 and 6 into three tiles. A word with one-byte letters
        // would be cut in the wrong places.
        for (size_t at = 0; at < word.size(); at += 3) {  // the demo words are kana, three bytes each
            NodeBox tile;
            ASSERT_TRUE(findVisible("text=\"" + word.substr(at, 3) + "\"", tile)) << word;
            run("tap " + std::to_string(tile.x + tile.w / 2) + " " + std::to_string(tile.y + tile.h / 2));
        }
        ASSERT_TRUE(tapImage("moji/btn_ok.png"));
        leaveThroughNext("word " + std::to_string(stageId));
    }

    // The running date is taken to be the first in the list whose status is not yet 2. This needs
    // the dates to be played in list order and at least one to be uncleared.
    void playDate() {
        run("wait 0.8");
        int stageId = 0;
        const std::string progress = settings();
        for (const auto& date : content["data_date"].GetArray()) {
            const int id = date["stageId"].GetInt();
            // The full key with its line end keeps id 9 from matching the entry of stage 29.
            if (progress.find("StageStatus" + std::to_string(id) + "-1=2\n") == std::string::npos) {
                stageId = id;
                break;
            }
        }
        datesPlayed.insert(stageId);
        readOverlay();
        closeInterruptions();
        ASSERT_TRUE(tapImage("moji/black.png"));  // the intro card
        for (const auto& question : (*stageRecord("data_date", stageId))["section"].GetArray()) {
            // best counts from 0 while the keys run from score1 to score4. Scores 0, 2, 1, 2 give
            // best = 1, the top right choice: the strict comparison keeps the earlier of two equal
            // scores.
            int best = 0;
            for (int i = 1; i < 4; ++i) {
                const std::string key = "score" + std::to_string(i + 1);
                if (question[key.c_str()].GetInt() > question[("score" + std::to_string(best + 1)).c_str()].GetInt()) {
                    best = i;
                }
            }
            ASSERT_TRUE(tapChoice(best));
            ASSERT_TRUE(tapImage("date/btn_decision.png"));
            run("wait 0.5");
            closeInterruptions();
            ASSERT_TRUE(tapImage("date/btn_next.png"));
            run("wait 0.5");
            closeInterruptions();
        }
        // The branching date goes straight to its ending story, with no clear card to close.
        if (stageId != 28) {
            ASSERT_TRUE(tapImage("result/clear/btn_close.png")) << "date " << stageId << " not won";
        }
        run("wait 1.2");
    }

    /// Choices sit two by two: 0 top left, 1 top right, 2 bottom left, 3 bottom right.
    bool tapChoice(int index) {
        // The four choices share one image, so they are told apart by position in the dump.
        std::vector<NodeBox> choices;
        const std::string tree = dump();
        for (size_t at = 0; (at = tree.find("image=\"image/date/choice.png\"", at)) != std::string::npos; ++at) {
            // On the first line rfind gives npos, and adding 1 wraps it to 0, the right start. The
            // piece ends at the image, so box and visible must stand before it on the line.
            const size_t lineStart = tree.rfind('\n', at) + 1;
            const std::string line = tree.substr(lineStart, at - lineStart);
            NodeBox box;
            const size_t boxAt = line.find("box=") + 4;
            if (line.find("visible=1") != std::string::npos &&
                std::sscanf(line.c_str() + boxAt, "%f,%f,%f,%f", &box.x, &box.y, &box.w, &box.h) == 4) {
                choices.push_back(box);
            }
        }
        if (choices.size() != 4) return false;
        // y grows upwards, so the larger y comes first. Boxes at (40,300), (330,300), (40,180) and
        // (330,180) get the indices 0 to 3; two choices in a row must have exactly the same y.
        std::sort(choices.begin(), choices.end(),
                  [](const NodeBox& a, const NodeBox& b) { return a.y != b.y ? a.y > b.y : a.x < b.x; });
        const NodeBox& choice = choices[static_cast<size_t>(index)];
        run("tap " + std::to_string(choice.x + choice.w / 2) + " " + std::to_string(choice.y + choice.h / 2));
        run("wait 0.2");
        return true;
    }

    rapidjson::Document content;
    // Holding 28 here tells the title after the ending from the title at the start.
    std::set<int> datesPlayed;
    size_t seenLogLines = 0;
};

TEST_F(DemoPlaythroughTest, FreshInstallToTheEnding) {
    launch();
    run("until scene Top 20");
    run("wait 0.6");
    run("tap 320 315");
    bool ended = false;
    // The limit of 400 steps ends a run that no longer gets anywhere; ended then stays false and
    // the check after the loop fails.
    for (int step = 0; step < 400 && !ended && !HasFatalFailure(); ++step) {
        const std::string scene = mainClass();
        if (scene == "TextScene") {
            run("tap 320 568");
            run("wait 0.6");
        } else if (scene == "Play") {
            playRiddle();
        } else if (scene == "MojiPlay") {
            playWord();
        } else if (scene == "DatePlay") {
            playDate();
        } else if (scene == "Top" && datesPlayed.count(28) != 0) {
            ended = true;
        } else {
            // An empty scene name, or the title before date 28 was played, just gets another short
            // wait.
            ASSERT_TRUE(scene.empty() || scene == "Top") << "unexpected scene " << scene;
            run("wait 0.3");
        }
    }
    ASSERT_TRUE(ended);

    const std::string progress = settings();
    // Checks the first section of every listed stage; later riddle sections are not looked up
    // here.
    for (const auto& list : {"data_quilo", "data_moji", "data_date"}) {
        for (const auto& stage : content[list].GetArray()) {
            const std::string key = "StageStatus" + std::to_string(stage["stageId"].GetInt()) + "-1=2\n";
            EXPECT_NE(progress.find(key), std::string::npos) << key;
        }
    }
    EXPECT_NE(progress.find("StageStatus30-1=2\n"), std::string::npos);
    // The key is searched without a value, so any status for stage 29 fails, not just a cleared
    // one.
    EXPECT_EQ(progress.find("StageStatus29-1="), std::string::npos);  // the other ending stays shut
    const auto names = screens();
    EXPECT_EQ(std::count(names.begin(), names.end(), "正解28_1"), 1);
}

}  // namespace
}  // namespace e2e
