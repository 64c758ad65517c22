// Launch to the first title frame: the vornik executable started headless on the bundled
// demo document with a script that waits for the title, draws it and quits, against the
// bare start of SDL and SDL_ttf with an offscreen frame (bare_sdl_start) in the same run
// (target: at most 4x). Each run has a fresh data folder (a first launch), removed after.
// The same launch with a second shot gives what one shot adds (drawing the frame and writing
// it as a PNG), printed as a share of the launch: the script needs a shot to draw the frame.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include "TimingReporter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

void BM_LaunchToTitle(benchmark::State& state) {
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
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path data = folder.path() / "data";
        std::error_code ignored;
        fs::remove_all(data, ignored);
        state.ResumeTiming();
        if (!run({VORNIK_EXECUTABLE, "--headless", "--script", script.string(), "--data-dir", data.string()})) {
            state.SkipWithError("vornik did not reach the title");
            break;
        }
    }
}
BENCHMARK(BM_LaunchToTitle)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_BareSdlStart(benchmark::State& state) {
    for (auto _ : state) {
        if (!run({BARE_SDL_START})) {
            state.SkipWithError("the bare start failed");
            break;
        }
    }
}
BENCHMARK(BM_BareSdlStart)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
    const bench::Timings t = bench::runBenchmarks(argc, argv);
    const char* launch = "BM_LaunchToTitle/1/iterations:30";
    const char* twoShots = "BM_LaunchToTitle/2/iterations:30";
    const char* bare = "BM_BareSdlStart/iterations:30";
    if (t.count(launch) && t.count(bare)) {
        const double r = t.at(launch) / t.at(bare);
        std::printf("launch to the first title frame %.1f ms vs bare SDL+TTF start %.1f ms = %.2fx (target at most 4x: %s)\n",
                    t.at(launch) * 1e3, t.at(bare) * 1e3, r, r <= 4.0 ? "met" : "MISSED");
    }
    if (t.count(launch) && t.count(twoShots)) {
        const double shot = t.at(twoShots) - t.at(launch);
        std::printf("  of which the shot (drawing the frame, writing its PNG): %.1f ms = %.0f%% of the launch\n",
                    shot * 1e3, 100.0 * shot / t.at(launch));
    }
    return 0;
}
