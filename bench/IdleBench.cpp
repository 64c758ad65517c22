// Idle CPU in a window: the vornik executable on a virtual X display (Xvfb) walks the screens
// of the idle tour (title, story page, riddle, popups, the stage list at rest and after a
// fling) and holds each one still for ten seconds, while its CPU time is read from /proc. Each
// iteration is one tour; the figure per screen is the median of the tours, with the lowest and
// highest (goal: under 1% of a core on every screen).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TimingReporter.h"
#include "e2e/IdleTour.h"
#include "e2e/VirtualDisplay.h"
#include "e2e/VornikProcess.h"

namespace {

namespace fs = std::filesystem;

constexpr double kHoldSeconds = 10.0;
constexpr double kGoalPercent = 1.0;

/// The CPU shares measured for each screen, one per tour, in the order of the tour.
std::vector<std::pair<std::string, std::vector<double>>> measured;

void record(const std::vector<e2e::IdleFigure>& figures) {
    for (size_t i = 0; i < figures.size(); ++i) {
        if (measured.size() <= i) measured.emplace_back(figures[i].screen, std::vector<double>{});
        measured[i].second.push_back(figures[i].cpuPercent);
    }
}

void BM_IdleScreensInAWindow(benchmark::State& state) {
    e2e::VirtualDisplay screen;
    if (screen.display().empty()) {
        state.SkipWithError("Xvfb is not installed (scripts/setup.sh installs it)");
        return;
    }
    setenv("DISPLAY", screen.display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path data = fs::temp_directory_path() / ("vornik-idle-" + std::to_string(getpid()));
    for (auto _ : state) {
        std::error_code ignored;
        fs::remove_all(data, ignored);
        e2e::VornikProcess game({"--assets", e2e::assetsDir(), "--data-dir", data.string(), "--lang", "jp"});
        bool failed = false;
        const std::vector<e2e::IdleFigure> figures = e2e::walkIdleScreens(game, kHoldSeconds, [&](const std::string& command) {
            bool ok = false;
            game.send(command, &ok, 60.0);
            failed = failed || !ok;
            return ok;
        });
        game.send("quit");
        game.finish();
        fs::remove_all(data, ignored);
        if (failed) {
            state.SkipWithError("the tour did not reach every screen");
            return;
        }
        record(figures);
    }
}
BENCHMARK(BM_IdleScreensInAWindow)->Iterations(3)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    bench::runBenchmarks(argc, argv);
    std::printf("idle CPU in a window, %.0f s per screen, median of %zu tours [lowest, highest]:\n", kHoldSeconds,
                measured.empty() ? size_t{0} : measured.front().second.size());
    for (auto& [screen, shares] : measured) {
        std::sort(shares.begin(), shares.end());
        const double middle = shares[shares.size() / 2];
        std::printf("  %-26s %5.2f%% [%.2f, %.2f] (goal under %.0f%%: %s)\n", screen.c_str(), middle, shares.front(),
                    shares.back(), kGoalPercent, middle < kGoalPercent ? "met" : "MISSED");
    }
    return 0;
}
