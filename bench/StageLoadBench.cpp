// The launch's content path for demo-shaped documents (every id a story, every second one a
// playable stage) at 1,000, 10,000 and 45,000 ids: from the configuration response's body to
// the records in the lists, as the launch runs it (the body written beside data.json on the
// disk of the temporary folder, then read once, in place, into the switches, questionnaire, ad
// set-up and stages), against one RapidJSON tree parse of the same bytes and against
// RapidJSON's event parser with a handler that does nothing (the floor), both in the game's
// mode (the body parsed in place, iteratively). The player waits until the records are ready:
// the rest of the save (the flush to disk, the rename over data.json, the validators) runs on
// the save's own thread meanwhile, and is timed apart, from the response to the file in place;
// each turn waits for it before the next contender starts. The three take turns in one run and
// the figures are the medians of the turns' ratios in wall time (target: at most 1.3x the tree
// parse), with the heap each holds at its peak against the document's size, the body it starts
// from included (target: at most 2x). Run it pinned to two cores (taskset -c N,M), as on a
// phone with two: the save's thread then has one beside the launch. Then the passes over every id that the stage list and the title's
// start button make: the story record and the status of each id (target: linear, under 0.5 ms
// per 1,000 ids), and the first stage that is not cleared. After a 304, the same three take
// turns from the saved data.json: the launch reading and playing it, against reading it and one
// tree parse, and reading it and the event parse.

#include <benchmark/benchmark.h>

#include "TimingReporter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/reader.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "game/app/Top.h"
#include "game/config/AppInfo.h"
#include "game/content/StageManager.h"
#include "support/BenchGame.h"
#include "support/HeapPeak.h"

using namespace game;

namespace {

constexpr int kSizes[] = {1000, 10000, 45000};
constexpr int kPassSizes[] = {2000, 10000};

/// The game with the document of that many ids installed (one at a time: each replaces the
/// content file and the lists of the one before).
class LoadedGame {
public:
    static LoadedGame& with(int ids) {
        if (!current_ || current_->ids_ != ids) {
            current_.reset();
            current_.reset(new LoadedGame(ids));
        }
        return *current_;
    }
    static void release() { current_.reset(); }
    /// The installed game's state back to before the answer: a fresh context over its files.
    static void restartGame() { current_->game_.restart(); }

    std::string contentPath() const { return game_.dataDir() + StageManager::kContentFileName; }
    std::size_t documentBytes() const { return bytes_; }

private:
    explicit LoadedGame(int ids) : ids_(ids) {
        const std::string document = bench::demoShapedDocument(ids);
        bytes_ = document.size();
        game_.install(document);
        if (StageManager::getInstance()->storyList.size() != static_cast<size_t>(ids)) {
            std::fprintf(stderr, "the document of %d ids was not read whole (%zu bytes)\n", ids, bytes_);
        }
    }
    static std::unique_ptr<LoadedGame> current_;
    bench::BenchGame game_;
    int ids_;
    std::size_t bytes_ = 0;
};
std::unique_ptr<LoadedGame> LoadedGame::current_;

/// A 200 answer carrying the document, as the HTTP client hands it over.
engine::HttpResponse answerWith(const std::string& body) {
    engine::HttpResponse response;
    response.succeeded = true;
    response.statusCode = 200;
    response.body = body;
    return response;
}

// The launch: the response handled, then the splash's completion fills the lists.
void launchPath(engine::HttpResponse& response) {
    AppInfo::getInstance()->onResponse(response);
    StageManager::getInstance()->initialize();
    benchmark::DoNotOptimize(StageManager::getInstance()->stageList.data());
}

// One tree: the body parsed in place into a document.
void treeParse(engine::HttpResponse& response) {
    rapidjson::Document document;
    document.ParseInsitu<rapidjson::kParseIterativeFlag>(response.body.data());
    benchmark::DoNotOptimize(document.HasParseError());
}

// The floor: the body through the event parser, in place, to a handler that keeps nothing.
void eventParse(engine::HttpResponse& response) {
    rapidjson::InsituStringStream stream(response.body.data());
    rapidjson::BaseReaderHandler<> nothing;
    rapidjson::Reader reader;
    benchmark::DoNotOptimize(
        reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag>(stream, nothing).IsError());
}

// A 304: the saved copy read once as the launch reads it before the request (with the check
// that the stored validators describe it), played as the answer's document, and the lists
// filled. The request's round trip is not timed.
void notModifiedPath() {
    AppInfo::getInstance()->readSavedCopy();
    engine::HttpResponse response;
    response.notModified = true;
    AppInfo::getInstance()->onResponse(response);
    StageManager::getInstance()->initialize();
    benchmark::DoNotOptimize(StageManager::getInstance()->stageList.data());
}

// The baselines of a 304: the saved copy read once and parsed in place, into one tree...
void readAndTree(const std::string& path) {
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    rapidjson::Document document;
    document.ParseInsitu<rapidjson::kParseIterativeFlag>(text.data());
    benchmark::DoNotOptimize(document.HasParseError());
}

// ...and through the event parser to a handler that keeps nothing.
void readAndEvents(const std::string& path) {
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    rapidjson::InsituStringStream stream(text.data());
    rapidjson::BaseReaderHandler<> nothing;
    rapidjson::Reader reader;
    benchmark::DoNotOptimize(
        reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag>(stream, nothing).IsError());
}

/// The game's state back to before the answer (not part of a launch).
void freshLaunch() { LoadedGame::restartGame(); }

/// Peak heap bytes of one run of the work on a fresh answer, the answer's body included.
template <class Work>
double heldAtPeak(const std::string& body, Work work) {
    freshLaunch();
    engine::HttpResponse response = answerWith(body);
    bench::startHeapCount();
    work(response);
    return static_cast<double>(bench::stopHeapCount() + body.size());
}

/// Wall seconds of the work on a fresh answer, made before the clock starts. A save the work
/// left running is waited for before the next contender starts; the seconds from the answer to
/// the save done are added to saved.
template <class Work>
double secondsOf(const std::string& body, Work work, double& saved) {
    freshLaunch();
    engine::HttpResponse response = answerWith(body);
    const auto start = std::chrono::steady_clock::now();
    work(response);
    const auto done = std::chrono::steady_clock::now();
    AppInfo::getInstance()->finishSaving();
    saved += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return std::chrono::duration<double>(done - start).count();
}

/// Sorted ratios of the turns: the figure is their median, which a turn that lost its core to
/// another program does not move; the middle half shows the spread.
struct Ratios {
    std::vector<double> turns;
    double at(double fraction) const {
        if (turns.empty()) return 0.0;
        return turns[static_cast<std::size_t>(fraction * static_cast<double>(turns.size() - 1))];
    }
};

struct LoadFigures {
    double launchSeconds = 0.0;
    /// From the answer to the content file in place (a download's save ends on its own thread).
    double savedSeconds = 0.0;
    double treeSeconds = 0.0;
    double eventSeconds = 0.0;
    Ratios overTree;
    Ratios overEvents;
    double launchHeld = 0.0;
    double treeHeld = 0.0;
    double eventHeld = 0.0;
    std::size_t documentBytes = 0;
};
std::map<int, LoadFigures> loadFigures;
std::map<int, LoadFigures> notModifiedFigures;

/// Sorts the turns' ratios and sets the counters every contest reports.
void finish(benchmark::State& state, LoadFigures& figures) {
    const double turns = static_cast<double>(state.iterations());
    figures.launchSeconds /= turns;
    figures.savedSeconds /= turns;
    figures.treeSeconds /= turns;
    figures.eventSeconds /= turns;
    std::sort(figures.overTree.turns.begin(), figures.overTree.turns.end());
    std::sort(figures.overEvents.turns.begin(), figures.overEvents.turns.end());
    state.counters["tree_ms"] = figures.treeSeconds * 1e3;
    state.counters["events_ms"] = figures.eventSeconds * 1e3;
    state.counters["over_tree"] = figures.overTree.at(0.5);
    state.counters["over_events"] = figures.overEvents.at(0.5);
}

/// One turn's seconds of the launch path, the tree parse and the event parse.
void addTurn(benchmark::State& state, LoadFigures& figures, const double (&seconds)[3]) {
    figures.launchSeconds += seconds[0];
    figures.treeSeconds += seconds[1];
    figures.eventSeconds += seconds[2];
    figures.overTree.turns.push_back(seconds[0] / seconds[1]);
    figures.overEvents.turns.push_back(seconds[0] / seconds[2]);
    state.SetIterationTime(seconds[0]);
}

// The three take turns, each starting a turn in its place of a rotating order, so that all
// meet the same machine: on a shared machine runs a few seconds apart differ by more than the
// gaps measured. The time reported is the launch path's.
void BM_LaunchContentAgainstParses(benchmark::State& state) {
    const int ids = static_cast<int>(state.range(0));
    LoadedGame& game = LoadedGame::with(ids);
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(game.contentPath());
    const std::string& body = text;
    LoadFigures figures;
    figures.documentBytes = body.size();
    int turn = 0;
    for (auto _ : state) {
        double seconds[3] = {};
        for (int step = 0; step < 3; ++step) {
            const int contender = (turn + step) % 3;
            double unsaved = 0.0;
            if (contender == 0) seconds[0] = secondsOf(body, launchPath, figures.savedSeconds);
            if (contender == 1) seconds[1] = secondsOf(body, treeParse, unsaved);
            if (contender == 2) seconds[2] = secondsOf(body, eventParse, unsaved);
        }
        ++turn;
        addTurn(state, figures, seconds);
    }
    finish(state, figures);
    figures.launchHeld = heldAtPeak(body, launchPath);
    figures.treeHeld = heldAtPeak(body, treeParse);
    figures.eventHeld = heldAtPeak(body, eventParse);
    // The game as the other benchmarks of this program expect it: the document in the lists.
    freshLaunch();
    StageManager::getInstance()->initialize();
    loadFigures[ids] = figures;
    state.counters["held_per_byte"] = figures.launchHeld / static_cast<double>(figures.documentBytes);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(body.size()));
}

/// Wall seconds of the work, on the game's state back to before the answer.
template <class Work>
double secondsOf(Work work) {
    freshLaunch();
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// After a 304, in the same turns: the saved copy read and played, against reading the file and
// parsing it once into a tree, and against reading it and the event parse (the floor).
void BM_NotModifiedAgainstParses(benchmark::State& state) {
    const int ids = static_cast<int>(state.range(0));
    LoadedGame& game = LoadedGame::with(ids);
    const std::string path = game.contentPath();
    auto tree = [&path] { readAndTree(path); };
    auto events = [&path] { readAndEvents(path); };
    LoadFigures figures;
    figures.documentBytes = game.documentBytes();
    int turn = 0;
    for (auto _ : state) {
        double seconds[3] = {};
        for (int step = 0; step < 3; ++step) {
            const int contender = (turn + step) % 3;
            if (contender == 0) seconds[0] = secondsOf(notModifiedPath);
            if (contender == 1) seconds[1] = secondsOf(tree);
            if (contender == 2) seconds[2] = secondsOf(events);
        }
        ++turn;
        addTurn(state, figures, seconds);
    }
    finish(state, figures);
    auto peakOf = [](auto work) {
        freshLaunch();
        bench::startHeapCount();
        work();
        return static_cast<double>(bench::stopHeapCount());
    };
    figures.launchHeld = peakOf(notModifiedPath);
    figures.treeHeld = peakOf(tree);
    figures.eventHeld = peakOf(events);
    freshLaunch();
    StageManager::getInstance()->initialize();
    notModifiedFigures[ids] = figures;
}

void BM_StatusPass(benchmark::State& state) {
    const int ids = static_cast<int>(state.range(0));
    LoadedGame::with(ids);
    bench::seedSave(ids);
    StageManager* stages = StageManager::getInstance();
    for (auto _ : state) {
        // What the list asks of each row: its story record and its status.
        int cleared = 0;
        size_t names = 0;
        for (int id = 1; id <= ids; ++id) {
            names += stages->getData(id).stageName.size();
            cleared += stages->getStageStatus(id) == StageManager::Cleared;
        }
        benchmark::DoNotOptimize(cleared);
        benchmark::DoNotOptimize(names);
    }
}

// A save with every stage cleared: the start button looks at every id and finds none.
void BM_FirstNotClearedStage(benchmark::State& state) {
    const int ids = static_cast<int>(state.range(0));
    LoadedGame::with(ids);
    for (int id = 1; id <= ids; ++id) {
        const StageManager::StageData* stage = StageManager::getInstance()->findStage(id);
        if (stage == nullptr || stage->sections.empty()) {
            StageManager::getInstance()->setSectionStatus(id, 1, StageManager::Cleared);
            continue;
        }
        for (const auto& section : stage->sections) {
            StageManager::getInstance()->setSectionStatus(id, section.sectionId, StageManager::Cleared);
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(Top::getNotClearStageId(*StageManager::getInstance()));
}

void registerBenchmarks() {
    for (int ids : kSizes) {
        benchmark::RegisterBenchmark("BM_LaunchContentAgainstParses", BM_LaunchContentAgainstParses)
            ->Arg(ids)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (int ids : kSizes) {
        benchmark::RegisterBenchmark("BM_NotModifiedAgainstParses", BM_NotModifiedAgainstParses)
            ->Arg(ids)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (int ids : kPassSizes) {
        benchmark::RegisterBenchmark("BM_StatusPass", BM_StatusPass)->Arg(ids)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_FirstNotClearedStage", BM_FirstNotClearedStage)
            ->Arg(ids)
            ->Unit(benchmark::kMillisecond);
    }
}

std::string named(const char* benchmark, int ids) { return std::string(benchmark) + "/" + std::to_string(ids); }

}  // namespace

// Both sides run on memory the heap already holds. Left to itself, glibc hands freed memory
// back to the system or keeps it depending on the sizes it has seen freed before, so one side
// or the other paid for fresh pages at some document sizes and not at others: the ratio then
// measured the allocator's choice, not the reading.
void keepFreedMemoryInTheHeap() {
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

int main(int argc, char** argv) {
    keepFreedMemoryInTheHeap();
    registerBenchmarks();
    const bench::Timings t = bench::runBenchmarks(argc, argv);
    LoadedGame::release();
    for (int ids : kSizes) {
        if (!loadFigures.count(ids)) continue;
        const LoadFigures& f = loadFigures[ids];
        const double time = f.overTree.at(0.5);
        std::printf("launch content path, %d ids (%.1f MB): %.2f ms vs one tree parse %.2f ms = %.2fx, middle half of "
                    "%zu turns %.2f-%.2fx (target at most 1.3x: %s)\n",
                    ids, static_cast<double>(f.documentBytes) / 1e6, f.launchSeconds * 1e3, f.treeSeconds * 1e3, time,
                    f.overTree.turns.size(), f.overTree.at(0.25), f.overTree.at(0.75), time <= 1.3 ? "met" : "MISSED");
        std::printf("  vs the event parse with a handler that does nothing %.2f ms = %.2fx, middle half %.2f-%.2fx\n",
                    f.eventSeconds * 1e3, f.overEvents.at(0.5), f.overEvents.at(0.25), f.overEvents.at(0.75));
        std::printf("  data.json in place, on the save's own thread, %.2f ms after the answer (not waited for)\n",
                    f.savedSeconds * 1e3);
        const double bytes = static_cast<double>(f.documentBytes);
        const double held = f.launchHeld / bytes;
        std::printf("  heap at the peak, body included: %.1f MB = %.2fx the document (target at most 2x: %s); one tree "
                    "%.2fx, the event parse %.2fx\n",
                    f.launchHeld / 1e6, held, held <= 2.0 ? "met" : "MISSED", f.treeHeld / bytes, f.eventHeld / bytes);
    }
    for (int ids : kSizes) {
        if (!notModifiedFigures.count(ids)) continue;
        const LoadFigures& f = notModifiedFigures[ids];
        const double bytes = static_cast<double>(f.documentBytes);
        std::printf("after a 304, %d ids: %.2f ms vs reading the file and one tree parse %.2f ms = %.2fx, middle half of "
                    "%zu turns %.2f-%.2fx (target at most 1.3x: %s)\n",
                    ids, f.launchSeconds * 1e3, f.treeSeconds * 1e3, f.overTree.at(0.5), f.overTree.turns.size(),
                    f.overTree.at(0.25), f.overTree.at(0.75), f.overTree.at(0.5) <= 1.3 ? "met" : "MISSED");
        std::printf("  vs reading it and the event parse %.2f ms = %.2fx, middle half %.2f-%.2fx; heap at the peak "
                    "%.2fx the document (one tree %.2fx, the event parse %.2fx)\n",
                    f.eventSeconds * 1e3, f.overEvents.at(0.5), f.overEvents.at(0.25), f.overEvents.at(0.75),
                    f.launchHeld / bytes, f.treeHeld / bytes, f.eventHeld / bytes);
    }
    for (int ids : kPassSizes) {
        const std::string pass = named("BM_StatusPass", ids);
        if (t.count(pass)) {
            const double perThousand = t.at(pass) * 1e3 / (ids / 1000.0);
            std::printf("status pass over %d ids: %.3f ms, %.3f ms per 1,000 ids (target under 0.5: %s)\n", ids,
                        t.at(pass) * 1e3, perThousand, perThousand < 0.5 ? "met" : "MISSED");
        }
        const std::string first = named("BM_FirstNotClearedStage", ids);
        if (t.count(first)) {
            std::printf("first stage not cleared, %d ids all cleared: %.3f ms\n", ids, t.at(first) * 1e3);
        }
    }
    return 0;
}
