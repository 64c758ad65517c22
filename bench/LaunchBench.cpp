// Launch to the first title frame: the vornik executable started headless on the bundled
// demo document with a script that waits for the title, draws it and quits, against a plain
// program that links the same libraries and does the same work one step after the other
// (same_work_start: the settings database, the document parsed, the splash and title pictures
// decoded through SDL_image, the font opened, one frame drawn and saved; target: at most 0.8x),
// and, for reference, the bare start of SDL and SDL_ttf with an offscreen frame
// (bare_sdl_start). The three take turns in the same run, each in its place of a rotating
// order; the figures are the medians of the turns' ratios with their middle half. Each run has
// a fresh data folder (a first launch), removed after. The same launch with a second shot
// gives what one shot adds (drawing the frame and writing it as a PNG), printed as a share of
// the launch: the script needs a shot to draw the frame.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "TimingReporter.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

/// A temporary folder, removed with everything in it when the object goes.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (fs::temp_directory_path() / "vornik-launch-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

/// Runs the program with the arguments, its output thrown away; true when it exits with 0.
bool run(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Wall-clock seconds the program takes to run to its end; negative when it fails.
double secondsToRun(const std::vector<std::string>& arguments) {
    const auto start = std::chrono::steady_clock::now();
    if (!run(arguments)) return -1.0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Sorted values: their median and the ends of their middle half.
struct Spread {
    std::vector<double> values;
    double at(double fraction) const {
        if (values.empty()) return 0.0;
        return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
    }
};
Spread sorted(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {std::move(values)};
}

struct LaunchFigures {
    Spread launches, sameWork, bare;
    /// The launch over the same-work program and over the bare start, per turn.
    Spread overSameWork, overBare;
};
std::map<int64_t, LaunchFigures> launchFigures;

void BM_LaunchAgainstSameWorkProgram(benchmark::State& state) {
    TemporaryFolder folder;
    const fs::path script = folder.path() / "title.script";
    {
        std::ofstream out(script);
        out << "until scene Top 30\n";
        for (int64_t shot = 0; shot < state.range(0); ++shot) {
            out << "shot " << (folder.path() / ("title" + std::to_string(shot) + ".png")).string() << "\n";
        }
        out << "quit\n";
    }
    const fs::path data = folder.path() / "data";
    const std::vector<std::string> launch = {VORNIK_EXECUTABLE, "--headless", "--script", script.string(),
                                             "--data-dir", data.string()};
    const std::vector<std::string> sameWork = {SAME_WORK_START, VORNIK_ASSETS_DIR, data.string(), VORNIK_DEMO_DOCUMENT,
                                               (folder.path() / "same-work.png").string()};
    std::vector<double> launches, sameWorks, bares, overSameWork, overBare;
    int turn = 0;
    for (auto _ : state) {
        double seconds[3] = {};
        for (int step = 0; step < 3; ++step) {
            const int contender = (turn + step) % 3;
            std::error_code ignored;
            fs::remove_all(data, ignored);  // every start is a first start
            fs::create_directories(data, ignored);
            if (contender == 0) seconds[0] = secondsToRun(launch);
            if (contender == 1) seconds[1] = secondsToRun(sameWork);
            if (contender == 2) seconds[2] = secondsToRun({BARE_SDL_START});
        }
        ++turn;
        if (seconds[0] < 0.0 || seconds[1] < 0.0 || seconds[2] < 0.0) {
            state.SkipWithError(seconds[0] < 0.0   ? "vornik did not reach the title"
                                : seconds[1] < 0.0 ? "the same-work program failed"
                                                   : "the bare start failed");
            break;
        }
        launches.push_back(seconds[0]);
        sameWorks.push_back(seconds[1]);
        bares.push_back(seconds[2]);
        overSameWork.push_back(seconds[0] / seconds[1]);
        overBare.push_back(seconds[0] / seconds[2]);
        state.SetIterationTime(seconds[0]);
    }
    LaunchFigures figures{sorted(launches), sorted(sameWorks), sorted(bares), sorted(overSameWork), sorted(overBare)};
    state.counters["same_work_ms"] = figures.sameWork.at(0.5) * 1e3;
    state.counters["over_same_work"] = figures.overSameWork.at(0.5);
    launchFigures[state.range(0)] = std::move(figures);
}
BENCHMARK(BM_LaunchAgainstSameWorkProgram)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    bench::runBenchmarks(argc, argv);
    if (launchFigures.count(1)) {
        const LaunchFigures& one = launchFigures.at(1);
        const double ratio = one.overSameWork.at(0.5);
        std::printf("launch to the first title frame %.1f ms vs the same-work program linking the same libraries "
                    "%.1f ms: %.2fx, middle half of %zu turns %.2f-%.2fx (target at most 0.8x: %s)\n",
                    one.launches.at(0.5) * 1e3, one.sameWork.at(0.5) * 1e3, ratio, one.overSameWork.values.size(),
                    one.overSameWork.at(0.25), one.overSameWork.at(0.75), ratio <= 0.8 ? "met" : "MISSED");
        std::printf("  for reference, the bare SDL+TTF start %.1f ms: the launch is %.2fx it, middle half %.2f-%.2fx\n",
                    one.bare.at(0.5) * 1e3, one.overBare.at(0.5), one.overBare.at(0.25), one.overBare.at(0.75));
    }
    if (launchFigures.count(1) && launchFigures.count(2)) {
        const double one = launchFigures.at(1).launches.at(0.5);
        const double shot = launchFigures.at(2).launches.at(0.5) - one;
        std::printf("  of which the shot (drawing the frame, writing its PNG): %.1f ms = %.0f%% of the launch\n",
                    shot * 1e3, 100.0 * shot / one);
    }
    return 0;
}
