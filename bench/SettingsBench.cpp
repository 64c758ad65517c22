// Settings reads as the status screens do them, against the same look-ups in a plain
// std::unordered_map measured in the same run (target: at most 3x); and committed writes, as
// play makes them (each on disk before the setter returns), against the same writes made
// straight through SQLite with the store's pragmas, schema and statement, the two taking turns
// on databases in the same folder of the disk (target: at most 1.05x, the median of the turns'
// ratios, printed with their middle half).

#include <benchmark/benchmark.h>

#include "TimingReporter.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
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

/// A settings database written straight through SQLite as the store writes its own: exclusive
/// locking, write-ahead log with full sync, checkpointed after 16 pages of settings, its file
/// kept at the size of the store's full log (16 pages and the two of its mark), one prepared
/// upsert per value.
class RawSettingsDatabase {
public:
    explicit RawSettingsDatabase(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK ||
            sqlite3_exec(db_,
                         "PRAGMA locking_mode=EXCLUSIVE; PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
                         "PRAGMA wal_autocheckpoint=16; PRAGMA journal_size_limit=74192; "
                         "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);",
                         nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "raw SQLite database unavailable: %s\n", sqlite3_errmsg(db_));
            return;
        }
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)", -1, &upsert_,
                           nullptr);
    }
    ~RawSettingsDatabase() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    RawSettingsDatabase(const RawSettingsDatabase&) = delete;
    RawSettingsDatabase& operator=(const RawSettingsDatabase&) = delete;

    void setInteger(const std::string& key, int value) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(upsert_, 2, 1);
        sqlite3_bind_int(upsert_, 3, value);
        if (sqlite3_step(upsert_) != SQLITE_DONE) std::fprintf(stderr, "raw write failed: %s\n", sqlite3_errmsg(db_));
        sqlite3_reset(upsert_);
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

struct WriteFigures {
    double storeSeconds = 0.0;
    double rawSeconds = 0.0;
    std::vector<double> turnRatios;
    double ratioAt(double fraction) const {
        if (turnRatios.empty()) return 0.0;
        return turnRatios[static_cast<size_t>(fraction * static_cast<double>(turnRatios.size() - 1))];
    }
};
WriteFigures writeFigures;

constexpr int kWritesPerTurn = 20;

// What play writes when a section is cleared: a few status keys, each a new value.
template <class Write>
double secondsOfWrites(int turn, Write write) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kWritesPerTurn; ++i) {
        write("StageStatus" + std::to_string(1 + i % 30) + "-" + std::to_string(1 + i / 30), turn * kWritesPerTurn + i);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CommittedWritesAgainstRawSqlite(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("vornik-settings-writes-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        engine::SettingsStore::resetInstance();
        engine::SettingsStore* store = engine::SettingsStore::getInstance();
        if (!store->open((dir / "settings.sqlite").string())) state.SkipWithError("the store cannot open its database");
        RawSettingsDatabase raw((dir / "raw.sqlite").string());
        int turn = 0;
        for (auto _ : state) {
            const bool storeFirst = turn % 2 == 0;
            auto storeTurn = [&] {
                return secondsOfWrites(turn, [store](const std::string& key, int value) { store->setIntegerForKey(key, value); });
            };
            auto rawTurn = [&] {
                return secondsOfWrites(turn, [&raw](const std::string& key, int value) { raw.setInteger(key, value); });
            };
            const double first = storeFirst ? storeTurn() : rawTurn();
            const double second = storeFirst ? rawTurn() : storeTurn();
            const double storeSeconds = storeFirst ? first : second;
            const double rawSeconds = storeFirst ? second : first;
            writeFigures.storeSeconds += storeSeconds;
            writeFigures.rawSeconds += rawSeconds;
            writeFigures.turnRatios.push_back(storeSeconds / rawSeconds);
            state.SetIterationTime(storeSeconds);
            ++turn;
        }
        writeFigures.storeSeconds /= static_cast<double>(state.iterations());
        writeFigures.rawSeconds /= static_cast<double>(state.iterations());
        std::sort(writeFigures.turnRatios.begin(), writeFigures.turnRatios.end());
        engine::SettingsStore::resetInstance();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CommittedWritesAgainstRawSqlite)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);


}  // namespace

int main(int argc, char** argv) {
    const bench::Timings timings = bench::runBenchmarks(argc, argv);
    const auto store = timings.find("BM_SettingsStoreReads");
    const auto baseline = timings.find("BM_UnorderedMapReads");
    if (store != timings.end() && baseline != timings.end() && baseline->second > 0) {
        const double ratio = store->second / baseline->second;
        std::printf("settings reads: %.1f ns each, %.2fx the plain unordered_map (target at most 3x): %s\n",
                    store->second / kReads * 1e9, ratio, ratio <= 3.0 ? "met" : "MISSED");
    }
    if (!writeFigures.turnRatios.empty()) {
        const double ratio = writeFigures.ratioAt(0.5);
        std::printf("committed settings writes: %.2f ms each vs raw SQLite with the same pragmas %.2f ms = %.2fx, "
                    "middle half of %zu turns %.2f-%.2fx (target at most 1.05x): %s\n",
                    writeFigures.storeSeconds / kWritesPerTurn * 1e3, writeFigures.rawSeconds / kWritesPerTurn * 1e3,
                    ratio, writeFigures.turnRatios.size(), writeFigures.ratioAt(0.25), writeFigures.ratioAt(0.75),
                    ratio <= 1.05 ? "met" : "MISSED");
    }
    return 0;
}
