// The game in a real window on a virtual X display (Xvfb): the retry popup with its
// rectangle ad, as a player sees it. Labelled "display": `ctest -LE display` leaves it out
// where no Xvfb can run; scripts/setup.sh installs it.

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <memory>

#include "e2e/PlayDriver.h"
#include "e2e/VirtualDisplay.h"

namespace e2e {
namespace {

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

/// The picture as RGBA pixels; a null surface when it cannot be read.
Surface readPicture(const std::string& path) {
    Surface loaded(IMG_Load(path.c_str()), SDL_FreeSurface);
    if (!loaded) return Surface(nullptr, SDL_FreeSurface);
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
}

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

    /// The share of the button's picture that the screenshot shows as it is, within a
    /// tolerance that a faint tint over it passes and an opaque box does not.
    static double shownShare(const SDL_Surface* shot, const SDL_Surface* picture, const NodeBox& box) {
        int same = 0;
        int counted = 0;
        for (int y = 0; y < picture->h; ++y) {
            for (int x = 0; x < picture->w; ++x) {
                const auto* p = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
                if (p[3] < 250) continue;  // the picture's transparent corners show the popup
                const int sx = static_cast<int>(box.x) + x;
                const int sy = shot->h - static_cast<int>(box.y + box.h) + y;
                if (sx < 0 || sy < 0 || sx >= shot->w || sy >= shot->h) continue;
                const auto* s = static_cast<const uint8_t*>(shot->pixels) + sy * shot->pitch + sx * 4;
                ++counted;
                same += std::abs(s[0] - p[0]) < 60 && std::abs(s[1] - p[1]) < 60 && std::abs(s[2] - p[2]) < 60;
            }
        }
        return counted == 0 ? 0.0 : static_cast<double>(same) / counted;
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
    const Surface shot = readPicture(shotPath.string());
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->w, 640);

    int underTheAd = 0;
    for (const char* button : {"btn_again.png", "btn_list.png", "btn_answer.png"}) {
        NodeBox box;
        ASSERT_TRUE(findVisible("image=\"image/result/retry/" + std::string(button) + "\"", box)) << button;
        const bool covered = box.y < ad.y + ad.h && box.y + box.h > ad.y;
        underTheAd += covered;
        const Surface picture = readPicture(assetsDir() + "/image/result/retry/" + button);
        ASSERT_TRUE(picture) << button;
        EXPECT_GT(shownShare(shot.get(), picture.get(), box), 0.8) << button << " covered=" << covered;
    }
    EXPECT_GT(underTheAd, 0) << "the ad lies over some of the buttons, so the test shows they read through it";
    run("quit");
    EXPECT_EQ(vornik_->finish(), 0);
}

}  // namespace
}  // namespace e2e
