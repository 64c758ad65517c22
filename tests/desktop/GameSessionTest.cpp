// A headless session of the real game: the dump lists what the host draws over the scene,
// and the script's taps reach the host's buttons.

#include "desktop/GameSession.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>

#include "game/platform/NativeManager.h"
#include "host/HostInterface.h"

using namespace game;

namespace {

namespace fs = std::filesystem;

/// The centre of the last dump line holding the marker; false when no line holds it.
bool centreOf(const std::string& dump, const std::string& marker, float& x, float& y) {
    // The scan goes on after a match, so a later line overwrites x and y. The dump prints the
    // scene before the host overlay, so an overlay button wins over a scene node with the same
    // marker.
    std::istringstream lines(dump);
    bool found = false;
    for (std::string line; std::getline(lines, line);) {
        float bx = 0, by = 0, bw = 0, bh = 0;
        const size_t at = line.find(" box=");
        // A line that holds the marker but has no readable box is skipped, and an earlier match
        // stays in place.
        if (line.find(marker) == std::string::npos || at == std::string::npos) continue;
        if (std::sscanf(line.c_str() + at, " box=%f,%f,%f,%f", &bx, &by, &bw, &bh) != 4) continue;
        // The box is a corner followed by a size: box=20,20,600,500 gives the point 320,270.
        x = bx + bw / 2;
        y = by + bh / 2;
        found = true;
    }
    return found;
}

// Each test gets its own session, already on the title, with a data folder of its own.
class GameSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // The random suffix keeps test runs on one machine out of each other's data.
        dir_ = fs::temp_directory_path() / ("vornik-session-" + std::to_string(random()));
        desktop::Options options;
        options.headless = true;
        // The closing slash matters: configUrl below is built by appending "remote/" straight to
        // this path.
        options.assetsDir = std::string(VORNIK_TEST_ASSETS_DIR) + "/";
        options.dataDir = (dir_ / "data").string() + "/";
        options.configUrl = "file://" + options.assetsDir + "remote/";
        options.lang = "en";
        options.script = "-";
        session_ = std::make_unique<desktop::GameSession>(options);
        ASSERT_EQ(session_->start(), 0);
        // The frame limit turns a game that does not reach the title into a failed assertion
        // instead of an endless loop.
        for (int frame = 0; frame < 1200 && session_->mainNodeClass() != "Top"; ++frame) session_->runFrame();
        ASSERT_EQ(session_->mainNodeClass(), "Top");
    }
    void TearDown() override {
        // The session goes first, so that the folder is not deleted under a running game. The
        // error code keeps a failed removal from throwing.
        session_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    /// Taps the centre of the front-most node whose dump line holds the marker, then runs a frame.
    bool tap(const std::string& marker) {
        // The dump is taken anew for each tap, since the nodes may have changed since the last
        // one. Its coordinates go to the session unconverted, and the frame lets the tap take
        // effect before the caller dumps again.
        float x = 0, y = 0;
        if (!centreOf(session_->dump(), marker, x, y)) return false;
        session_->tap(x, y);
        session_->runFrame();
        return true;
    }

    bool dumped(const std::string& text) const { return session_->dump().find(text) != std::string::npos; }

    fs::path dir_;
    std::unique_ptr<desktop::GameSession> session_;
};

TEST_F(GameSessionTest, TheHostOverlayFollowsTheSceneInTheDump) {
    host::callHost(host::kActivityClass, "showRectangle", "(IF)V", {3, 20.0f});
    host::callHost(host::kActivityClass, "showFooterBanner", "()V", {});
    const std::string dump = session_->dump();
    const size_t scene = dump.find("Scene box=0,0,640,1136 visible=1\n");
    // The newline in front, with no indent after it, matches only a line that starts a tree of its
    // own.
    const size_t overlay = dump.find("\nHostOverlay box=0,0,640,1136 visible=1\n");
    ASSERT_EQ(scene, 0u) << dump;
    ASSERT_NE(overlay, std::string::npos) << dump;
    // A missing main_layer fails here too, because npos is not less than the overlay's position.
    EXPECT_LT(dump.find("name=\"main_layer\""), overlay);
    // The two spaces of indent place the box one level below the overlay's root.
    EXPECT_NE(dump.find("\n  HostAdBox box=20,20,600,500 visible=1 name=\"rectangle-3\" text=\"AdMob rectangle 3\"\n"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("\n  HostAdBox box=0,0,640,100 visible=1 name=\"banner\" text=\"AdMob banner\"\n"),
              std::string::npos)
        << dump;
    EXPECT_EQ(dump.substr(dump.size() - 4), "end\n");
    EXPECT_EQ(dump.find("end\n"), dump.size() - 4) << "one end, after both trees";
}

TEST_F(GameSessionTest, TappingTheButtonsOfTheHostsModalsClosesThem) {
    session_->gameContext().nativeManager().showInterstitial();
    EXPECT_TRUE(dumped("name=\"interstitial\""));
    EXPECT_TRUE(dumped("text=\"Close\""));
    ASSERT_TRUE(tap("text=\"Close\""));
    EXPECT_FALSE(dumped("name=\"interstitial\"")) << session_->dump();

    session_->gameContext().nativeManager().confirmMessage("Watch a video for a hint?", "Watch", "Not now");
    EXPECT_TRUE(dumped("name=\"confirm\""));
    EXPECT_TRUE(dumped("text=\"Watch a video for a hint?\""));
    // The closing quote keeps this from matching the question, which also starts with "Watch".
    EXPECT_TRUE(dumped("text=\"Watch\""));
    ASSERT_TRUE(tap("text=\"Not now\""));
    EXPECT_FALSE(dumped("name=\"confirm\"")) << session_->dump();
    // A false result means that no question was left to answer, so the tap was taken as the answer
    // and not just as a way to hide the box.
    EXPECT_FALSE(session_->hostConfirm(true)) << "the tap answered it";

    session_->gameContext().nativeManager().showVideoReward();
    EXPECT_TRUE(dumped("name=\"video\""));
    ASSERT_TRUE(tap("text=\"Skip\""));
    EXPECT_FALSE(dumped("name=\"video\"")) << session_->dump();
    EXPECT_FALSE(session_->hostVideo(true)) << "the tap ended it";

    // The title under the modals took none of those taps.
    EXPECT_EQ(session_->mainNodeClass(), "Top");
}

}  // namespace
