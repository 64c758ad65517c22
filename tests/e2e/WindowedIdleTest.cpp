// The game in a window on a virtual X display (Xvfb): a frame is drawn only when something
// changed, so a screen at rest costs next to nothing, and every change still reaches the
// window. The CPU each screen takes while it stands still is measured, printed and recorded
// as the test's idle_cpu_percent properties; the idle benchmark holds each screen longer.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "e2e/E2eFixture.h"
#include "e2e/IdleTour.h"
#include "e2e/VirtualDisplay.h"

namespace e2e {
namespace {

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WindowedIdleTest : public E2eTest {
protected:
    /// Starts vornik in a window on the display, on the served demo.
    void launchWindowed(const std::string& display) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        serveDocument(demoDocument());
        vornik_ = std::make_unique<VornikProcess>(std::vector<std::string>{
            "--assets", assetsDir(), "--data-dir", (dir_ / "data").string(), "--config-url", server_->baseUrl() + "/",
            "--lang", "jp"});
    }

    /// Far above the fraction of a percent a screen at rest takes, far below the third of a
    /// core a screen that draws every frame takes: a shared machine passes, a busy loop fails.
    static constexpr double kIdleBoundPercent = 8.0;
};

TEST_F(WindowedIdleTest, AnIdleTitleDrawsNothingNewAndATapIsDrawnAtOnce) {
    VirtualDisplay screen;
    if (screen.display().empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    launchWindowed(screen.display());
    waitForScene("Top");
    run("shot " + (dir_ / "title.png").string());
    // What the window shows after the fade from the splash is the title as it now is: a tap
    // on the empty sky, which changes nothing, draws the same frame again.
    run("tap 20 620");
    run("wait 0.05");
    run("shot " + (dir_ / "redrawn.png").string());
    EXPECT_EQ(bytesOf(dir_ / "redrawn.png"), bytesOf(dir_ / "title.png"));

    run("wait 2");
    run("shot " + (dir_ / "idle.png").string());
    EXPECT_EQ(bytesOf(dir_ / "idle.png"), bytesOf(dir_ / "title.png")) << "nothing changed, nothing new drawn";

    // The sound button changes its picture at once: the frame after the tap shows it.
    NodeBox music;
    ASSERT_TRUE(findVisible("btn_music_on", music));
    run("tap " + std::to_string(music.x + music.w / 2) + " " + std::to_string(music.y + music.h / 2));
    run("wait 0.05");
    run("shot " + (dir_ / "muted.png").string());
    EXPECT_NE(bytesOf(dir_ / "muted.png"), bytesOf(dir_ / "title.png"));
    ASSERT_TRUE(findVisible("btn_music_off", music));

    run("quit");
}

TEST_F(WindowedIdleTest, EveryScreenAtRestTakesNextToNoCpu) {
    VirtualDisplay screen;
    if (screen.display().empty()) GTEST_SKIP() << "Xvfb is not installed (scripts/setup.sh installs it)";
    launchWindowed(screen.display());
    const std::vector<IdleFigure> figures = walkIdleScreens(*vornik_, 1.0, [this](const std::string& command) {
        bool ok = false;
        const std::string answer = vornik_->send(command, &ok, 30.0);
        EXPECT_TRUE(ok) << command << ": " << answer << vornik_->errors();
        return ok;
    });
    EXPECT_EQ(figures.size(), 11u) << "the tour reached every screen";
    for (const IdleFigure& figure : figures) {
        std::printf("%-26s %5.2f%% of a core at rest\n", figure.screen.c_str(), figure.cpuPercent);
        RecordProperty("idle_cpu_percent " + figure.screen, std::to_string(figure.cpuPercent));
        EXPECT_LT(figure.cpuPercent, kIdleBoundPercent) << figure.screen;
    }
    run("quit");
}

}  // namespace
}  // namespace e2e
