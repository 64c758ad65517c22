// Reading the content file of demo-shaped documents (half story, half riddle ids) at 1,000,
// 10,000 and 45,000 ids against the same in-situ, iterative RapidJSON parse of the same file,
// the two taking turns in the same run (target: at most 1.2x at every size, so loading scales
// like the parse), with the peak heap per id of each (target: at most 1.5x the bare tree's);
// and the passes over every id that the stage list and the title's start button make: the
// story record and the status of each id (target: linear, under 0.5 ms per 1,000 ids), and
// the first stage that is not cleared.

#include <benchmark/benchmark.h>

#include "TimingReporter.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/platform/FileUtils.h"
#include "game/app/Top.h"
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

// The baseline: the engine's whole-file read, then the same parse mode as the game's (in
// situ, iterative) into a plain document.
void bareParse(const std::string& path) {
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(path);
    rapidjson::Document document;
    document.ParseInsitu<rapidjson::kParseIterativeFlag>(text.data());
    benchmark::DoNotOptimize(document.HasParseError());
}

void loadContent() {
    StageManager* stages = StageManager::getInstance();
    stages->reset();
    stages->initialize();
    benchmark::DoNotOptimize(stages->stageList.data());
}

/// Peak heap bytes per id of one run of the work, above what was in use before it.
template <class Work>
double peakPerId(int ids, Work work) {
    bench::startHeapCount();
    work();
    return static_cast<double>(bench::stopHeapCount()) / ids;
}

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The processor time the work takes on this thread: on a shared machine, wall time also
// counts the time other programs hold the core.
template <class Work>
double secondsOf(Work work) {
    const double start = threadSeconds();
    work();
    return threadSeconds() - start;
}

struct LoadFigures {
    double bareSeconds = 0.0;
    double loadSeconds = 0.0;
    /// The load's time over the bare parse's in each turn, sorted: the ratio is their median,
    /// which a turn that lost its core to another program does not move.
    std::vector<double> turnRatios;
    double bareBytesPerId = 0.0;
    double loadBytesPerId = 0.0;

    double ratioAt(double fraction) const {
        if (turnRatios.empty()) return 0.0;
        return turnRatios[static_cast<std::size_t>(fraction * static_cast<double>(turnRatios.size() - 1))];
    }
};
std::map<int, LoadFigures> loadFigures;

// The bare parse and the content load take turns in one benchmark (each first every other
// time), so that both meet the same machine: on a shared machine, runs a few seconds apart
// differ by more than the gap that is measured. The time reported is the load's.
void BM_LoadContentAgainstBareParse(benchmark::State& state) {
    const int ids = static_cast<int>(state.range(0));
    LoadedGame& game = LoadedGame::with(ids);
    const std::string path = game.contentPath();
    StageManager* stages = StageManager::getInstance();
    LoadFigures figures;
    bool bareFirst = true;
    for (auto _ : state) {
        // Freeing the previous run's records is not part of a start.
        stages->reset();
        double bare = 0.0;
        if (bareFirst) bare = secondsOf([&] { bareParse(path); });
        const double load = secondsOf([&] {
            stages->initialize();
            benchmark::DoNotOptimize(stages->stageList.data());
        });
        if (!bareFirst) bare = secondsOf([&] { bareParse(path); });
        bareFirst = !bareFirst;
        figures.bareSeconds += bare;
        figures.loadSeconds += load;
        figures.turnRatios.push_back(load / bare);
        state.SetIterationTime(load);
    }
    figures.bareSeconds /= static_cast<double>(state.iterations());
    figures.loadSeconds /= static_cast<double>(state.iterations());
    std::sort(figures.turnRatios.begin(), figures.turnRatios.end());
    stages->reset();
    figures.bareBytesPerId = peakPerId(ids, [&] { bareParse(path); });
    figures.loadBytesPerId = peakPerId(ids, loadContent);
    loadFigures[ids] = figures;
    state.counters["bare_ms"] = figures.bareSeconds * 1e3;
    state.counters["ratio"] = figures.ratioAt(0.5);
    state.counters["peak_bytes_per_id"] = figures.loadBytesPerId;
    state.counters["bare_peak_bytes_per_id"] = figures.bareBytesPerId;
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(game.documentBytes()));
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
            StageManager::setSectionStatus(id, 1, StageManager::Cleared);
            continue;
        }
        for (const auto& section : stage->sections) {
            StageManager::setSectionStatus(id, section.sectionId, StageManager::Cleared);
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(Top::getNotClearStageId());
}

void registerBenchmarks() {
    for (int ids : kSizes) {
        benchmark::RegisterBenchmark("BM_LoadContentAgainstBareParse", BM_LoadContentAgainstBareParse)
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
        const double time = f.ratioAt(0.5);
        std::printf("content load, %d ids: %.2f ms vs bare in-situ parse %.2f ms = %.2fx, middle half of %zu turns "
                    "%.2f-%.2fx (target at most 1.2x: %s)\n",
                    ids, f.loadSeconds * 1e3, f.bareSeconds * 1e3, time, f.turnRatios.size(), f.ratioAt(0.25),
                    f.ratioAt(0.75), time <= 1.2 ? "met" : "MISSED");
        const double heap = f.loadBytesPerId / f.bareBytesPerId;
        std::printf("  peak heap per id: %.0f B vs bare tree %.0f B = %.2fx (target at most 1.5x: %s)\n",
                    f.loadBytesPerId, f.bareBytesPerId, heap, heap <= 1.5 ? "met" : "MISSED");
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
