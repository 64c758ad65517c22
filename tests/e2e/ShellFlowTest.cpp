// A newcomer's first minute: title, the opening story read to its end, the first riddle,
// then back to stage selection.

#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/E2eFixture.h"

namespace e2e {
namespace {

class ShellFlowTest : public E2eTest {
protected:
    /// Taps the page until the story scene hands over to another scene (at most `taps` taps).
    std::string readStoryToItsEnd(int taps) {
        for (int i = 0; i < taps; ++i) {
            const std::string current = mainClass();
            if (!current.empty() && current != "TextScene") return current;
            run("tap 320 568");
            run("wait 0.6");
        }
        return mainClass();
    }

    bool screenSent(const std::string& name) const {
        const auto names = screens();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(ShellFlowTest, TitleStoryRiddleStageSelectionAndStoryAgain) {
    launch();
    run("until scene Top 20");
    run("wait 0.6");
    run("tap 320 315");  // start: the first playable stage is the opening story
    run("until scene TextScene");
    run("wait 1");

    ASSERT_EQ(readStoryToItsEnd(40), "Play");
    std::string settings = run("settings");
    EXPECT_NE(settings.find("StageStatus1-1=2\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("StageStatus2-1=1\n"), std::string::npos) << settings;

    // The riddle opens with its own story overlay above the question: read it, close the
    // question, and go back to the list with the header's back button.
    run("wait 1");
    for (int i = 0; i < 40 && tapImage("play/alpha_bg.png"); ++i) run("wait 0.6");
    ASSERT_TRUE(tapImage("popup/btn_close.png"));
    run("wait 0.2");
    ASSERT_TRUE(tapImage("play/btn_back.png"));
    run("until scene StageSelect");
    run("wait 0.6");

    // Stage 1 is cleared, so it opens again from the list, and leads on to stage 2.
    ASSERT_TRUE(tapImage("stage/icon_clear.png"));
    run("until scene TextScene");
    run("wait 1");
    EXPECT_EQ(readStoryToItsEnd(40), "Play");

    for (const char* name : {"トップ", "ステージ1", "ステージ2_1", "ステージ選択"}) {
        EXPECT_TRUE(screenSent(name)) << name;
    }
    run("quit");
    EXPECT_EQ(vornik_->finish(), 0);
}

TEST_F(ShellFlowTest, OfflineFirstStartShowsTheTitleAndAnEmptyList) {
    server_->serve("/quilo/vornik_demo.json", "server trouble", 500);
    launch();
    run("until scene Top 20");
    run("wait 0.6");
    run("tap 320 315");  // nothing is loaded, so start goes to the list
    run("until scene StageSelect");
    EXPECT_EQ(dump().find("stage/btn_stage"), std::string::npos);
    EXPECT_NE(run("settings").find("StageStatus1-1=1\n"), std::string::npos);
    run("quit");
    EXPECT_EQ(vornik_->finish(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "data.json"));
}

}  // namespace
}  // namespace e2e
