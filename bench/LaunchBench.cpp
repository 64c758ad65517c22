// Launch to the first title frame: the vornik executable started headless on the bundled
// demo document with a script that waits for the title, draws it and quits, against the
// bare start of SDL and SDL_ttf with an offscreen frame (bare_sdl_start), the two taking
// turns in the same run (target: at most 4x, as the median of the pairs' ratios). Each run has a fresh data folder (a first launch), removed after.
// The same launch with a second shot gives what one shot adds (drawing the frame and writing
// it as a PNG), printed as a share of the launch: the script needs a shot to draw the frame.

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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

struct LaunchFigures {
    double launchSeconds = 0.0;
    double bareSeconds = 0.0;
    double ratio = 0.0;
};
std::map<int64_t, LaunchFigures> launchFigures;

// The launch and the bare start take turns (each first every other time), so both meet the
// same machine: on a shared machine the load moves more between runs seconds apart than the
// gap measured. Medians of the pairs keep one disturbed run from moving the figure.
void BM_LaunchAgainstBareStart(benchmark::State& state) {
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
    std::vector<double> launches, bares, ratios;
    bool bareFirst = true;
    for (auto _ : state) {
        std::error_code ignored;
        fs::remove_all(data, ignored);  // every launch is a first launch
        const double bareBefore = bareFirst ? secondsToRun({BARE_SDL_START}) : 0.0;
        const double seconds = secondsToRun(launch);
        const double bare = bareFirst ? bareBefore : secondsToRun({BARE_SDL_START});
        if (seconds < 0.0 || bare < 0.0) {
            state.SkipWithError(seconds < 0.0 ? "vornik did not reach the title" : "the bare start failed");
            break;
        }
        bareFirst = !bareFirst;
        launches.push_back(seconds);
        bares.push_back(bare);
        ratios.push_back(seconds / bare);
        state.SetIterationTime(seconds);
    }
    const LaunchFigures figures{median(launches), median(bares), median(ratios)};
    launchFigures[state.range(0)] = figures;
    state.counters["bare_ms"] = figures.bareSeconds * 1e3;
    state.counters["ratio"] = figures.ratio;
}
BENCHMARK(BM_LaunchAgainstBareStart)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    bench::runBenchmarks(argc, argv);
    if (launchFigures.count(1)) {
        const LaunchFigures& one = launchFigures.at(1);
        std::printf("launch to the first title frame %.1f ms vs bare SDL+TTF start %.1f ms: median of the pairs "
                    "%.2fx (target at most 4x: %s)\n",
                    one.launchSeconds * 1e3, one.bareSeconds * 1e3, one.ratio, one.ratio <= 4.0 ? "met" : "MISSED");
    }
    if (launchFigures.count(1) && launchFigures.count(2)) {
        const double one = launchFigures.at(1).launchSeconds;
        const double shot = launchFigures.at(2).launchSeconds - one;
        std::printf("  of which the shot (drawing the frame, writing its PNG): %.1f ms = %.0f%% of the launch\n",
                    shot * 1e3, 100.0 * shot / one);
    }
    return 0;
}
