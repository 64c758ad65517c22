// Settings reads as the status screens do them, against the same look-ups in a plain
// std::unordered_map measured in the same run. Prints the ratio (target: at most 3x).

#include <benchmark/benchmark.h>

#include "TimingReporter.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/SettingsStore.h"

namespace {

// Look-ups in one benchmark iteration; the time of an iteration is divided by this to get the cost
// of one read.
constexpr int kReads = 100'000;

/// The keys a stage list and a play scene read: statuses, hint unlocks and first plays,
/// plus some that were never written (the default is returned).
std::vector<std::string> storedKeys() {
    // 30 stages of 8 sections with 3 keys each make 720 keys. Their order matters, as the store
    // and the map both number their values by it.
    std::vector<std::string> keys;
    char key[64];
    for (int stage = 1; stage <= 30; ++stage) {
        for (int section = 1; section <= 8; ++section) {
            std::snprintf(key, sizeof key, "StageStatus%d-%d", stage, section);
            keys.emplace_back(key);
            std::snprintf(key, sizeof key, "CheckHint%d-%d", stage, section);
            keys.emplace_back(key);
            std::snprintf(key, sizeof key, "isFirstPlay_%d_%d_%d", stage, section, 1);
            keys.emplace_back(key);
        }
    }
    return keys;
}

std::vector<std::string> readKeys() {
    const std::vector<std::string> stored = storedKeys();
    std::vector<std::string> reads;
    reads.reserve(kReads);
    char missing[64];
    for (int i = 0; i < kReads; ++i) {
        // One read in ten asks for a stage from 100 to 149, which storedKeys never makes. For i =
        // 9 the key is "StageStatus109-2".
        if (i % 10 == 9) {
            std::snprintf(missing, sizeof missing, "StageStatus%d-%d", 100 + i % 50, 1 + i % 8);
            reads.emplace_back(missing);
        } else {
            // With 720 stored keys, 7919 leaves a remainder of 719, so i = 0, 1, 2 pick the
            // indexes 0, 719, 718: the reads step backwards through the list and wrap around.
            reads.push_back(stored[(static_cast<size_t>(i) * 7919u) % stored.size()]);
        }
    }
    return reads;
}

const std::vector<std::string>& theReads() {
    // Built once, ahead of the timed loops, so both benchmarks look up the same keys in the same
    // order and the making of the strings is not measured.
    static const std::vector<std::string> reads = readKeys();
    return reads;
}

/// A store filled with every key, in a database under a scratch directory.
engine::SettingsStore* filledStore() {
    static engine::SettingsStore* store = [] {
        // The process id in the name keeps two runs at the same time out of each other's folder.
        const auto dir = std::filesystem::temp_directory_path() / ("vornik-settings-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        engine::SettingsStore* s = engine::SettingsStore::getInstance();
        // A database that does not open only gives a warning; the keys are set and read all the
        // same.
        if (!s->open((dir / "settings.sqlite").string())) {
            std::fprintf(stderr, "settings database unavailable; reading from memory only\n");
        }
        int value = 0;
        for (const auto& key : storedKeys()) {
            // The values go 0, 1, 2 in turn, so with three keys per section each StageStatus key
            // holds 0, each CheckHint key 1 and each isFirstPlay key 2. The map is filled by the
            // same rule.
            s->setIntegerForKey(key, value++ % 3);
        }
        std::filesystem::remove_all(dir);
        return s;
    }();
    return store;
}

void BM_SettingsStoreReads(benchmark::State& state) {
    engine::SettingsStore* store = filledStore();
    const auto& reads = theReads();
    for (auto _ : state) {
        long sum = 0;
        for (const auto& key : reads) {
            sum += store->getIntegerForKey(key, 0);
        }
        // Without a use of the sum the compiler could drop the look-ups altogether.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kReads);
}

void BM_UnorderedMapReads(benchmark::State& state) {
    std::unordered_map<std::string, int> map;
    int value = 0;
    for (const auto& key : storedKeys()) {
        map.emplace(key, value++ % 3);
    }
    const auto& reads = theReads();
    for (auto _ : state) {
        long sum = 0;
        for (const auto& key : reads) {
            auto it = map.find(key);
            // A missing key counts as 0, like the default passed to the store. Using find rather
            // than the index operator keeps missing keys from being inserted, which would change
            // the map during the run.
            sum += it == map.end() ? 0 : it->second;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kReads);
}

BENCHMARK(BM_UnorderedMapReads)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SettingsStoreReads)->Unit(benchmark::kMicrosecond);


}  // namespace

int main(int argc, char** argv) {
    const bench::Timings timings = bench::runBenchmarks(argc, argv);
    const auto store = timings.find("BM_SettingsStoreReads");
    const auto baseline = timings.find("BM_UnorderedMapReads");
    if (store != timings.end() && baseline != timings.end() && baseline->second > 0) {
        const double ratio = store->second / baseline->second;
        // The timings are seconds per iteration: 0.005 s over 100,000 reads would print as 50 ns
        // each.
        std::printf("settings reads: %.1f ns each, %.2fx the plain unordered_map (target at most 3x): %s\n",
                    store->second / kReads * 1e9, ratio, ratio <= 3.0 ? "met" : "MISSED");
    }
    return 0;
}
