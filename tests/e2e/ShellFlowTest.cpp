// A newcomer's first minute: title, the opening story read to its end, the first riddle,
// then back to stage selection.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "e2e/E2eFixture.h"

namespace e2e {
namespace {

class ShellFlowTest : public E2eTest {
protected:
    /// The class of the running scene's main node, from the tree dump ("" during a transition).
    std::string mainClass() {
        const std::string dump = run("dump");
        const auto lineStart = dump.find("\n  ");
        if (dump.rfind("Scene ", 0) != 0 || lineStart == std::string::npos) return {};
        const auto nameStart = lineStart + 3;
        return dump.substr(nameStart, dump.find(' ', nameStart) - nameStart);
    }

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

    /// Taps the centre of the front-most visible node made from the image; false when there is none.
    bool tapImage(const std::string& image) {
        const std::string dump = run("dump");
        const std::string marker = "image=\"" + image + "\"";
        std::string box;
        size_t from = 0;
        for (size_t at; (at = dump.find(marker, from)) != std::string::npos; from = at + 1) {
            const size_t lineStart = dump.rfind('\n', at) + 1;
            const std::string line = dump.substr(lineStart, at - lineStart);
            if (line.find("visible=1") == std::string::npos) continue;
            const size_t boxAt = line.find("box=") + 4;
            box = line.substr(boxAt, line.find(' ', boxAt) - boxAt);
        }
        float x = 0, y = 0, w = 0, h = 0;
        if (box.empty() || std::sscanf(box.c_str(), "%f,%f,%f,%f", &x, &y, &w, &h) != 4) return false;
        run("tap " + std::to_string(x + w / 2) + " " + std::to_string(y + h / 2));
        return true;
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
    for (int i = 0; i < 40 && tapImage("image/play/alpha_bg.png"); ++i) run("wait 0.6");
    ASSERT_TRUE(tapImage("image/popup/btn_close.png"));
    run("wait 0.2");
    ASSERT_TRUE(tapImage("image/play/btn_back.png"));
    run("until scene StageSelect");
    run("wait 0.6");

    // Stage 1 is cleared, so it opens again from the list, and leads on to stage 2.
    ASSERT_TRUE(tapImage("image/stage/icon_clear.png"));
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
    EXPECT_EQ(run("dump").find("stage/btn_stage"), std::string::npos);
    EXPECT_NE(run("settings").find("StageStatus1-1=1\n"), std::string::npos);
    run("quit");
    EXPECT_EQ(vornik_->finish(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "data.json"));
}

}  // namespace
}  // namespace e2e
