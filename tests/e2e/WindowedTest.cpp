// The game in a real window on a virtual X display (Xvfb): the retry popup with its
// rectangle ad, as a player sees it. Labelled "display": `ctest -LE display` leaves it out
// where no Xvfb can run; scripts/setup.sh installs it.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <regex>
#include <sstream>

#include "e2e/PlayDriver.h"
#include "e2e/Screenshot.h"
#include "e2e/VirtualDisplay.h"

namespace e2e {
namespace {

class WindowedTest : public PlayDriverTest {
protected:
    void SetUp() override {
        PlayDriverTest::SetUp();
        ASSERT_FALSE(display_.display().empty()) << "Xvfb could not be started (scripts/setup.sh installs it; "
                                                    "ctest -LE display leaves out the tests that need it)";
        setenv("DISPLAY", display_.display().c_str(), 1);
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The X11 libraries SDL loads leave buffers behind that no suppression can name, as
        // SDL unloads them before the leak check runs: in the asan preset the windowed game
        // is checked for everything but leaks (its headless runs are checked for those too).
        setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1", 1);
        headless_ = false;
    }

    VirtualDisplay display_;
};

TEST_F(WindowedTest, TheRetryPopupsButtonsStayVisibleUnderItsAd) {
    serveDemo();
    startAtFirstRiddle();
    closeQuestion();
    ASSERT_FALSE(answerAt("stage_02.png", 600, 200));
    run("until node RetryLayer");
    run("wait 0.6");
    // The rectangle of place 2, from whichever network the draw picked.
    NodeBox ad;
    ASSERT_TRUE(findVisible("HostAdBox ", ad)) << run("dump");

    const std::filesystem::path shotPath = std::filesystem::path(VORNIK_E2E_OUTPUT_DIR) / "windowed-retry-with-ad.png";
    run("shot " + shotPath.string());
    std::cout << "screenshot: " << shotPath.string() << std::endl;
    const Picture shot = readPicture(shotPath.string());
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->w, 640);

    int underTheAd = 0;
    for (const char* button : {"btn_again.png", "btn_list.png", "btn_answer.png"}) {
        NodeBox box;
        ASSERT_TRUE(findVisible("image=\"image/result/retry/" + std::string(button) + "\"", box)) << button;
        const bool covered = box.y < ad.y + ad.h && box.y + box.h > ad.y;
        underTheAd += covered;
        const Picture picture = readPicture(assetsDir() + "/image/result/retry/" + button);
        ASSERT_TRUE(picture) << button;
        EXPECT_GT(shownShare(*shot, *picture, box), 0.8) << button << " covered=" << covered;
    }
    EXPECT_GT(underTheAd, 0) << "the ad lies over some of the buttons, so the test shows they read through it";
    run("quit");
    EXPECT_EQ(vornik_->finish(), 0);
}

// Keys pressed in the window go through its event queue: Escape on the title asks before
// quitting, N keeps the game, Y ends it.
TEST_F(WindowedTest, EscapeOnTheTitleAsksAndTheConfirmationTakesNAndY) {
    serveDemo();
    launch();
    run("until scene Top 20");
    run("wait 0.6");
    run("key Escape");
    run("wait 0.3");
    ASSERT_EQ(countVisible("name=\"confirm\""), 1) << run("dump");
    run("key n");
    run("wait 0.3");
    EXPECT_EQ(countVisible("name=\"confirm\""), 0);
    EXPECT_EQ(mainClass(), "Top");
    run("key Escape");
    run("wait 0.3");
    run("key y");
    run("wait 0.3");
    EXPECT_EQ(vornik_->finish(), 0);
}

// A machine with no sound says so in one line, not with the sound library's own complaints.
TEST_F(WindowedTest, NoSoundDeviceIsOneLineInTheLog) {
    std::error_code error;
    if (std::filesystem::exists("/dev/snd", error)) GTEST_SKIP() << "this machine has a sound device";
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("PULSE_SERVER");
    unsetenv("XDG_RUNTIME_DIR");
    serveDemo();
    launch();
    run("until scene Top 20");
    run("quit");
    EXPECT_EQ(vornik_->finish(), 0);
    const std::string& log = vornik_->errors();
    EXPECT_EQ(log.find("ALSA"), std::string::npos) << log;
    int soundLines = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        soundLines += line.find("sound") != std::string::npos || line.find("Audio") != std::string::npos;
    }
    EXPECT_EQ(soundLines, 1) << log;
    EXPECT_NE(log.find("sound: no sound device"), std::string::npos) << log;
}

/// What the shell command prints.
std::string outputOf(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;) text.append(buffer, n);
    return text;
}

/// The game window's line in the X server's window tree (xwininfo, found by its class), split
/// into its id and its "WxH+X+Y"; empty when there is no such window.
std::pair<std::string, std::string> gameWindow(const std::string& display) {
    const std::string tree = outputOf("xwininfo -display " + display + " -root -tree 2>/dev/null");
    std::smatch match;
    const std::regex line("(0x[0-9a-f]+) .*\\(\"vornik\" \"vornik\"\\)\\s+([0-9]+x[0-9]+\\+-?[0-9]+\\+-?[0-9]+)");
    if (!std::regex_search(tree, match, line)) return {};
    return {match[1].str(), match[2].str()};
}

std::string windowGeometry(const std::string& display) { return gameWindow(display).second; }

/// The window's title as the window manager reads it (_NET_WM_NAME, UTF-8).
std::string windowTitle(const std::string& display) {
    const std::string id = gameWindow(display).first;
    if (id.empty()) return {};
    const std::string property = outputOf("xprop -display " + display + " -id " + id + " _NET_WM_NAME 2>/dev/null");
    const size_t open = property.find('"');
    return open == std::string::npos ? std::string() : property.substr(open + 1, property.rfind('"') - open - 1);
}

// Xvfb runs no window manager: full screen is the window covering the display, and the next
// run opens the window as this one left it.
TEST_F(WindowedTest, TheWindowRemembersItsSizeAndFullScreenWhichWorksWithoutAWindowManager) {
    serveDemo();
    launch({"--window", "500x900"});
    run("until scene Top 20");
    run("wait 0.5");
    EXPECT_EQ(windowGeometry(display_.display()).substr(0, 7), "500x900");
    EXPECT_EQ(windowTitle(display_.display()), "ヴォルニク") << "the game's name in its language";
    run("key F11");
    run("wait 0.5");
    EXPECT_EQ(windowGeometry(display_.display()), "800x1300+0+0");
    run("quit");
    ASSERT_EQ(vornik_->finish(), 0);

    launch();
    run("until scene Top 20");
    run("wait 0.5");
    EXPECT_EQ(windowGeometry(display_.display()), "800x1300+0+0") << "full screen again";
    run("key F11");
    run("wait 0.5");
    EXPECT_EQ(windowGeometry(display_.display()).substr(0, 7), "500x900") << "the size it had";
    run("quit");
    ASSERT_EQ(vornik_->finish(), 0);

    // --window and --fullscreen override what the save says.
    launch({"--window", "400x700"});
    run("until scene Top 20");
    run("wait 0.5");
    EXPECT_EQ(windowGeometry(display_.display()).substr(0, 7), "400x700");
    run("quit");
    ASSERT_EQ(vornik_->finish(), 0);
    launch({"--fullscreen"});
    run("until scene Top 20");
    run("wait 0.5");
    EXPECT_EQ(windowGeometry(display_.display()), "800x1300+0+0");
    run("quit");
    ASSERT_EQ(vornik_->finish(), 0);
}

}  // namespace
}  // namespace e2e
