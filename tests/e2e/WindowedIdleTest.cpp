// The game in a window on a virtual X display (Xvfb): a frame is drawn only when something
// changed, so an idle title screen costs next to nothing, and every change still reaches the
// window. The CPU an idle title takes over three seconds is measured, printed and recorded
// as the test's idle_title_cpu_percent property.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "e2e/E2eFixture.h"
#include "e2e/VirtualDisplay.h"

namespace e2e {
namespace {

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Seconds of CPU the process has used (user and system), from /proc.
double cpuSeconds(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses: utime and stime are the 12th and 13th.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i >= 12) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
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

    const double before = cpuSeconds(vornik_->pid());
    run("wait 3");
    const double idleShare = (cpuSeconds(vornik_->pid()) - before) / 3.0;
    RecordProperty("idle_title_cpu_percent", std::to_string(idleShare * 100.0));
    std::printf("idle title screen in a window: %.1f%% of a core\n", idleShare * 100.0);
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

}  // namespace
}  // namespace e2e
