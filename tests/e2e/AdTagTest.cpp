// Ads drawn around the game's content: whatever network fills a place, the tag naming the ad
// box crosses none of the buttons and texts of the popup under it, read from the dump.

#include "e2e/PlayDriver.h"

namespace e2e {
namespace {

struct Network {
    const char* name;
    const char* admob;
    const char* five;
    const char* adg;
};

class AdTagTest : public PlayDriverTest, public ::testing::WithParamInterface<Network> {
protected:
    void serveWithOnlyTheNetwork() {
        const Network& n = GetParam();
        serveDemo({{"\"admob_ratio\": 2", n.admob}, {"\"five_ratio\": 1", n.five}, {"\"adg_ratio\": 1", n.adg}});
    }

    static bool crosses(const NodeBox& a, const NodeBox& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }

    /// Checks the popup on screen against the ad tags over it; returns how many tags there were.
    int checkTags(const std::string& popup) {
        const std::string tree = dump();
        const size_t overlayAt = tree.find("HostOverlay box=");
        EXPECT_NE(overlayAt, std::string::npos);
        const std::string game = tree.substr(0, overlayAt);
        const std::string overlay = tree.substr(overlayAt);
        EXPECT_GT(countIn(game, popup + " "), 0) << popup << " is not shown:\n" << tree;

        std::vector<NodeBox> readables = visibleBoxes(game, "Button box=");
        for (const NodeBox& label : visibleBoxes(game, "Label box=")) readables.push_back(label);
        const std::vector<NodeBox> tags = visibleBoxes(overlay, "HostAdTag box=");
        for (const NodeBox& tag : tags) {
            for (const NodeBox& readable : readables) {
                EXPECT_FALSE(crosses(tag, readable))
                    << GetParam().name << ", " << popup << ": the ad tag at " << tag.x << "," << tag.y
                    << " crosses the button or text at " << readable.x << "," << readable.y << "\n"
                    << tree;
            }
        }
        // Kept beside the test's build for a look at how the tags sit.
        const std::string shot = std::string(VORNIK_E2E_OUTPUT_DIR) + "/ads-" + GetParam().name + "-" + popup + ".png";
        run("shot " + shot);
        return static_cast<int>(tags.size());
    }
    static int countIn(const std::string& text, const std::string& marker) {
        return static_cast<int>(visibleBoxes(text, marker).size());
    }
};

TEST_P(AdTagTest, NoAdTagCrossesAPopupsButtonsOrTexts) {
    serveWithOnlyTheNetwork();
    startAtFirstRiddle();
    int tags = checkTags("QuestionLayer");  // the footer banner under the question
    closeQuestion();

    ASSERT_TRUE(tapImage("play/btn_config.png"));
    run("wait 0.6");
    tags += checkTags("ConfigLayer");
    ASSERT_TRUE(tapImage("popup/btn_close.png"));

    ASSERT_TRUE(tapImage("play/btn_hint.png"));
    run("wait 0.6");
    tags += checkTags("HintDialogLayer");
    ASSERT_TRUE(tapImage("popup/btn_close.png"));

    tapIllustration("stage_02.png", 600, 200);
    run("wait 1.6");
    tags += checkTags("MissLayer");
    ASSERT_TRUE(tapImage("result/miss/btn_close.png"));
    run("until node RetryLayer");
    run("wait 0.6");
    tags += checkTags("RetryLayer");
    EXPECT_GT(tags, 0) << "some tag was shown to be checked";
    run("quit");
    EXPECT_EQ(vornik_->finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Networks, AdTagTest,
                         ::testing::Values(Network{"AdMob", "\"admob_ratio\": 1", "\"five_ratio\": 0", "\"adg_ratio\": 0"},
                                           Network{"Five", "\"admob_ratio\": 0", "\"five_ratio\": 1", "\"adg_ratio\": 0"},
                                           Network{"AdGeneration", "\"admob_ratio\": 0", "\"five_ratio\": 0",
                                                   "\"adg_ratio\": 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
