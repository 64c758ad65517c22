#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <iostream>
#include <vector>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "engine/platform/TempDirectory.h"
#include "support/DatabaseCheck.h"

using engine::SettingsStore;
using vornik::test::integrityOf;
using vornik::test::TempDirectory;

namespace {

// The store is one instance shared by the whole process, so it is reset on both sides of each
// test; values left from one test would otherwise show up in the next.
class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::resetInstance(); }
    void TearDown() override { SettingsStore::resetInstance(); }

    // Starts over as a new launch would: the old instance is dropped and a new one opens the same
    // file. Callers must go on with the returned pointer, not one from before the call. A failed
    // open is recorded as a test failure, but the store is still returned.
    SettingsStore* reopen() {
        SettingsStore::resetInstance();
        SettingsStore* store = SettingsStore::getInstance();
        EXPECT_TRUE(store->open(dbPath));
        return store;
    }

    TempDirectory dir;
    // Must stay declared after dir, since members are initialised in declaration order and this
    // one is built from it.
    std::string dbPath = dir / "settings.sqlite";
};

// Each type is read without and with an explicit default. The empty list at the end shows that
// asking for a missing key does not store the default handed in.
TEST_F(SettingsStoreTest, MissingKeysGiveTheDefaults) {
    SettingsStore* store = reopen();
    EXPECT_FALSE(store->getBoolForKey("FirstBoot"));
    EXPECT_TRUE(store->getBoolForKey("FirstBoot", true));
    EXPECT_EQ(store->getIntegerForKey("StageStatus1-1"), 0);
    EXPECT_EQ(store->getIntegerForKey("StageStatus1-1", 7), 7);
    EXPECT_EQ(store->getStringForKey("arr_time_measurement"), "");
    EXPECT_EQ(store->getStringForKey("arr_time_measurement", "1,2"), "1,2");
    EXPECT_TRUE(store->allEntries().empty());
}

TEST_F(SettingsStoreTest, ValuesOfEveryTypeSurviveReopening) {
    // Keys and values that would break a query built by pasting text.
    const std::string trickyKey = "isFirstPlay_1_2_3'); DROP TABLE settings; --";
    // The text holds a NUL in the middle. Taking the length from sizeof, less the terminator,
    // keeps the tail behind it; a string built from the pointer alone would end at the NUL.
    const char rawValue[] = "日本語 \"quoted\" 'single'\n\0tail";
    const std::string trickyValue(rawValue, sizeof(rawValue) - 1);
    SettingsStore* store = reopen();
    store->setBoolForKey("SoundEnable", true);
    store->setBoolForKey("FirstBoot", false);
    store->setIntegerForKey("StageStatus3-2", 2);
    // The smallest 32-bit int, written as a subtraction because 2147483648 does not fit in an int
    // before the minus is applied.
    store->setIntegerForKey("negative", -2147483647 - 1);
    store->setStringForKey("arr_time_measurement", "0.5,1.25");
    store->setStringForKey(trickyKey, trickyValue);
    store->setStringForKey("overwritten", "first");
    // The key changes from text to integer, so the later write must replace the type as well as
    // the value.
    store->setIntegerForKey("overwritten", 9);
    store->setIntegerForKey("deleted", 1);
    store->deleteValueForKey("deleted");

    // From here on the defaults differ from what was stored: FirstBoot is read with true, so false
    // can only come from the file, and the deleted key must give -1 instead of its old 1.
    store = reopen();
    EXPECT_TRUE(store->getBoolForKey("SoundEnable"));
    EXPECT_FALSE(store->getBoolForKey("FirstBoot", true));
    EXPECT_EQ(store->getIntegerForKey("StageStatus3-2"), 2);
    EXPECT_EQ(store->getIntegerForKey("negative"), -2147483647 - 1);
    EXPECT_EQ(store->getStringForKey("arr_time_measurement"), "0.5,1.25");
    EXPECT_EQ(store->getStringForKey(trickyKey), trickyValue);
    EXPECT_EQ(store->getIntegerForKey("overwritten"), 9);
    EXPECT_EQ(store->getIntegerForKey("deleted", -1), -1);
}

// Every value is written as one type and read as another. A bool reads as 1 or "true", and "42"
// reads as 42; "abc" is no number, so the default 5 comes back. The text "false" reads as false
// even against a default of true.
TEST_F(SettingsStoreTest, ReadsAcrossTypesConvertLikeText) {
    SettingsStore* store = reopen();
    store->setBoolForKey("b", true);
    store->setIntegerForKey("i", 12);
    store->setStringForKey("digits", "42");
    store->setStringForKey("word", "abc");
    store->setStringForKey("false", "false");

    EXPECT_EQ(store->getIntegerForKey("b"), 1);
    EXPECT_EQ(store->getStringForKey("b"), "true");
    EXPECT_TRUE(store->getBoolForKey("i"));
    EXPECT_EQ(store->getStringForKey("i"), "12");
    EXPECT_EQ(store->getIntegerForKey("digits"), 42);
    EXPECT_EQ(store->getIntegerForKey("word", 5), 5);
    EXPECT_TRUE(store->getBoolForKey("word", true));
    EXPECT_FALSE(store->getBoolForKey("false", true));
}

TEST_F(SettingsStoreTest, AllEntriesAreSortedWithBoolsAsWords) {
    SettingsStore* store = reopen();
    store->setIntegerForKey("StageStatus1-2", 1);
    store->setBoolForKey("SoundEnable", false);
    store->setBoolForKey("FirstBoot", true);
    store->setStringForKey("AnswerKeyInputed", "key");
    const std::map<std::string, std::string> expected = {
        {"AnswerKeyInputed", "key"}, {"FirstBoot", "true"}, {"SoundEnable", "false"}, {"StageStatus1-2", "1"}};
    EXPECT_EQ(store->allEntries(), expected);
    // The second comparison goes through the file: a bool that lost its type there would come back
    // as a number instead of a word.
    EXPECT_EQ(reopen()->allEntries(), expected);
}

// Every write must be on disk when the setter returns: a process killed right after it
// (no close, no destructors) loses nothing.
TEST_F(SettingsStoreTest, WritesSurviveTheProcessBeingKilled) {
    // SetUp has dropped the instance and nothing has opened it since, so no SQLite connection is
    // carried across the fork; the child opens its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore* store = SettingsStore::getInstance();
        if (!store->open(dbPath)) {
            // _exit skips destructors and exit handlers. A normal return would let the child
            // delete the directory it shares with the parent and carry on running tests.
            _exit(1);
        }
        for (int section = 1; section <= 50; ++section) {
            store->setIntegerForKey("StageStatus1-" + std::to_string(section), 2);
        }
        store->setStringForKey("arr_time_measurement", "3.5");
        store->setBoolForKey("FirstBoot", true);
        // SIGKILL cannot be caught, so nothing gets a chance to flush. The exit below is reached
        // only if the signal could not be raised, and the parent's check then fails.
        raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

    SettingsStore* store = reopen();
    for (int section = 1; section <= 50; ++section) {
        EXPECT_EQ(store->getIntegerForKey("StageStatus1-" + std::to_string(section)), 2) << section;
    }
    EXPECT_EQ(store->getStringForKey("arr_time_measurement"), "3.5");
    EXPECT_TRUE(store->getBoolForKey("FirstBoot"));
}

// Every commit adds a frame to the write-ahead log: an unchanged value adds none.
TEST_F(SettingsStoreTest, WritingTheValueAKeyHoldsCommitsNothingButAnotherTypeOrValueDoes) {
    SettingsStore* store = reopen();
    store->setIntegerForKey("StageStatus1-1", 1);
    const auto logBytes = [&] { return std::filesystem::file_size(dbPath + "-wal"); };
    // Runs one write and tells whether the log grew. This holds only while the log is not started
    // over between the two readings, because a restarted log is overwritten from its beginning
    // without growing.
    const auto committed = [&](const std::function<void()>& write) {
        const auto before = logBytes();
        write();
        return logBytes() > before;
    };
    EXPECT_FALSE(committed([&] { store->setIntegerForKey("StageStatus1-1", 1); }));
    EXPECT_TRUE(committed([&] { store->setIntegerForKey("StageStatus1-1", 2); }));
    EXPECT_TRUE(committed([&] { store->setBoolForKey("StageStatus1-1", true); }));
    EXPECT_FALSE(committed([&] { store->setBoolForKey("StageStatus1-1", true); }));
    // The bool true and the text "true" read alike as strings, yet the type differs, so this must
    // be committed.
    EXPECT_TRUE(committed([&] { store->setStringForKey("StageStatus1-1", "true"); }));
    EXPECT_FALSE(committed([&] { store->deleteValueForKey("never-written"); }));
    EXPECT_TRUE(committed([&] { store->deleteValueForKey("StageStatus1-1"); }));
    // The same text was held before the deletion; it must be written again because the key is
    // gone.
    EXPECT_TRUE(committed([&] { store->setStringForKey("StageStatus1-1", "true"); }));
    EXPECT_EQ(reopen()->getStringForKey("StageStatus1-1"), "true");
}

// A first launch killed while it was building the database leaves a temporary beside it; the
// next launch removes it and builds the database whole.
TEST_F(SettingsStoreTest, ALeftoverOfAnInterruptedFirstLaunchIsRemovedAndTheDatabaseBuiltAgain) {
    const std::string leftover = dbPath + ".a1B2c3";
    std::ofstream(leftover, std::ios::binary) << std::string(100, '\0');
    SettingsStore* store = reopen();
    EXPECT_FALSE(std::filesystem::exists(leftover));
    store->setBoolForKey("FirstBoot", false);
    EXPECT_FALSE(reopen()->getBoolForKey("FirstBoot", true));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // Exclusive locking: no shared-memory file beside the log.
    EXPECT_EQ(names, (std::vector<std::string>{"settings.sqlite", "settings.sqlite-wal"}));
}

// A player who copies the settings file of a game that has ended takes every value along,
// without the log file beside it.
TEST_F(SettingsStoreTest, AfterClosingTheDatabaseFileAloneHoldsEveryValue) {
    SettingsStore* store = reopen();
    for (int section = 1; section <= 20; ++section) {
        store->setIntegerForKey("StageStatus1-" + std::to_string(section), 2);
    }
    store->setStringForKey("arr_time_measurement", "3.5");
    // Closing has to move the logged changes into the main file, because only that file is copied
    // below.
    store->close();
    const std::string copy = dir / "copied.sqlite";
    std::filesystem::copy_file(dbPath, copy);

    SettingsStore::resetInstance();
    store = SettingsStore::getInstance();
    ASSERT_TRUE(store->open(copy));
    EXPECT_EQ(store->getIntegerForKey("StageStatus1-20"), 2);
    EXPECT_EQ(store->getStringForKey("arr_time_measurement"), "3.5");
    // Twenty stage values and one string.
    EXPECT_EQ(store->allEntries().size(), 21u);
}

TEST_F(SettingsStoreTest, ADatabaseThatCannotBeOpenedIsToldAndTheStoreWorksInMemory) {
    SettingsStore* store = SettingsStore::getInstance();
    EXPECT_FALSE(store->open(dir / "no/such/dir/settings.sqlite"));
    EXPECT_FALSE(store->isOpen());
    EXPECT_EQ(store->takeNotices().size(), 1u);
    store->setIntegerForKey("StageStatus1-1", 1);
    store->setBoolForKey("SoundEnable", true);
    EXPECT_EQ(store->getIntegerForKey("StageStatus1-1"), 1);
    EXPECT_TRUE(store->getBoolForKey("SoundEnable"));
}

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The names in the folder that start with the prefix, without the logs beside databases.
std::vector<std::string> namesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(prefix) && !name.ends_with("-wal")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Whatever makes the database unreadable, the file is kept under a name with the time, a new
// database is built in its place, the player is told once, and the new one saves.
TEST_F(SettingsStoreTest, AnUnreadableDatabaseIsSetAsideAndANewOneBuilt) {
    const std::string outside = dir / "elsewhere.txt";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Case> cases = {
        {"garbage", [&] { std::ofstream(dbPath, std::ios::binary) << std::string(4096, '\x5a'); }},
        {"truncated",
         [&] {
             {
                 SettingsStore* store = reopen();
                 for (int i = 0; i < 400; ++i) store->setStringForKey("key" + std::to_string(i), std::string(100, 'v'));
                 SettingsStore::resetInstance();
             }
             std::filesystem::resize_file(dbPath, std::filesystem::file_size(dbPath) / 2);
         }},
        {"another schema",
         [&] {
             sqlite3* db = nullptr;
             sqlite3_open(dbPath.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE settings (name TEXT, data BLOB)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"a folder", [&] { std::filesystem::create_directory(dbPath); }},
        {"a link to a file that is no database",
         [&] {
             std::ofstream(outside) << "not a database";
             std::filesystem::create_symlink(outside, dbPath);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsStore::resetInstance();
        for (const std::string& name : namesStartingWith(dir.path(), "")) std::filesystem::remove_all(dir / name);
        c.make();
        const auto kept = std::filesystem::symlink_status(dbPath).type();

        SettingsStore* store = SettingsStore::getInstance();
        ASSERT_TRUE(store->open(dbPath));
        const std::vector<std::string> notices = store->takeNotices();
        const std::vector<std::string> aside = namesStartingWith(dir.path(), "settings.sqlite.unreadable-");
        ASSERT_EQ(aside.size(), 1u) << ::testing::PrintToString(aside);
        EXPECT_EQ(std::filesystem::symlink_status(dir / aside[0]).type(), kept) << "kept as it was";
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find(aside[0]), std::string::npos) << notices[0];
        EXPECT_TRUE(store->takeNotices().empty()) << "told once";

        store->setIntegerForKey("StageStatus1-1", 2);
        store = reopen();
        EXPECT_TRUE(store->takeNotices().empty());
        EXPECT_EQ(store->getIntegerForKey("StageStatus1-1"), 2);
        EXPECT_EQ(std::filesystem::symlink_status(dbPath).type(), std::filesystem::file_type::regular);
    }
    EXPECT_EQ(contentOf(outside), "not a database") << "the link's target is never written";
    EXPECT_EQ(namesStartingWith(dir.path(), "elsewhere.txt"), std::vector<std::string>{"elsewhere.txt"})
        << "no side file beside the link's target";
}

// A database copied back from a backup holds what the backup held: no log of the last run is
// replayed over it.
TEST_F(SettingsStoreTest, ADatabaseRestoredFromABackupIsNotUndoneByTheLastRunsLog) {
    SettingsStore* store = reopen();
    store->setIntegerForKey("StageStatus1-1", 1);
    SettingsStore::resetInstance();
    const std::string backup = dir / "backup.sqlite";
    std::filesystem::copy_file(dbPath, backup);

    store = reopen();
    for (int section = 1; section <= 5; ++section) store->setIntegerForKey("StageStatus1-" + std::to_string(section), 2);
    SettingsStore::resetInstance();
    EXPECT_FALSE(std::filesystem::exists(dbPath + "-wal")) << "a clean exit leaves no log";

    std::filesystem::copy_file(backup, dbPath, std::filesystem::copy_options::overwrite_existing);
    store = reopen();
    EXPECT_EQ(store->getIntegerForKey("StageStatus1-1"), 1);
    EXPECT_EQ(store->getIntegerForKey("StageStatus1-5"), 0);
}

// The log is folded into the database as it grows: after thousands of saves it is within a few
// times the database's size, not megabytes.
TEST_F(SettingsStoreTest, TheLogStaysWithinAFewTimesTheDatabase) {
    SettingsStore* store = reopen();
    uintmax_t largest = 0;
    for (int round = 0; round < 20; ++round) {
        for (int key = 0; key < 100; ++key) store->setIntegerForKey("StageStatus" + std::to_string(key) + "-1", round);
        largest = std::max(largest, std::filesystem::file_size(dbPath + "-wal"));
    }
    const uintmax_t data = std::filesystem::file_size(dbPath);
    std::cout << "log after 2000 saves: largest " << largest << " bytes, database " << data << " bytes\n";
    EXPECT_LE(largest, 128u * 1024u);
    EXPECT_EQ(reopen()->getIntegerForKey("StageStatus99-1"), 19);
}

// Another program truncating the shared-memory file beside the log cannot bring the game down:
// exclusive locking keeps the log's index in the process's own memory.
TEST_F(SettingsStoreTest, ATruncatedSharedMemoryFileDoesNotKillTheGame) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore* store = SettingsStore::getInstance();
        if (!store->open(dbPath)) _exit(1);
        store->setIntegerForKey("StageStatus1-1", 1);
        std::filesystem::resize_file(dbPath + "-shm", 0);
        for (int i = 0; i < 50; ++i) store->setIntegerForKey("StageStatus1-" + std::to_string(i), 2);
        _exit(store->pendingWrites() == 0 ? 0 : 3);
    }
    std::ofstream(dbPath + "-shm");  // in case the child looks before creating it
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
    EXPECT_EQ(reopen()->getIntegerForKey("StageStatus1-49"), 2);
}

// A data folder deeper than the 512 bytes SQLite's paths may hold still keeps the settings.
TEST_F(SettingsStoreTest, ADatabaseInAFolderWithAPathOverFiveHundredBytesKeepsItsValues) {
    std::string folder = dir.path();
    while (folder.size() <= 600) folder += "/" + std::string(100, 'd');
    std::filesystem::create_directories(folder);
    const std::string deep = folder + "/settings.sqlite";
    SettingsStore* store = SettingsStore::getInstance();
    ASSERT_TRUE(store->open(deep));
    store->setIntegerForKey("StageStatus1-1", 2);
    EXPECT_TRUE(std::filesystem::exists(deep + "-wal")) << "the log beside the database";
    SettingsStore::resetInstance();
    store = SettingsStore::getInstance();
    ASSERT_TRUE(store->open(deep));
    EXPECT_EQ(store->getIntegerForKey("StageStatus1-1"), 2);
    EXPECT_EQ(namesStartingWith(folder, ""), std::vector<std::string>{"settings.sqlite"});
}

/// Runs the writes in a child process that is then killed, leaving the database's log as a
/// crash leaves it.
void killedAfterWriting(const std::string& path, const std::function<void(SettingsStore&)>& writes) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore* store = SettingsStore::getInstance();
        if (!store->open(path)) _exit(1);
        writes(*store);
        raise(SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;
}

// The log a killed game left is applied only over the database file it was written on: not
// over a database restored from a backup, not beside another save it was copied to. The
// database then holds what its file held, whole, and the log is kept aside.
TEST_F(SettingsStoreTest, ALogLeftByACrashIsAppliedOnlyOverTheDatabaseItWasWrittenOn) {
    SettingsStore* store = reopen();
    store->setIntegerForKey("StageStatus1-1", 1);
    SettingsStore::resetInstance();
    const std::string backup = dir / "backup.sqlite";
    std::filesystem::copy_file(dbPath, backup);
    const auto playMore = [](SettingsStore& s) {
        for (int section = 1; section <= 40; ++section) s.setIntegerForKey("StageStatus1-" + std::to_string(section), 2);
    };

    killedAfterWriting(dbPath, playMore);
    ASSERT_TRUE(std::filesystem::exists(dbPath + "-wal"));
    EXPECT_EQ(reopen()->getIntegerForKey("StageStatus1-40"), 2) << "over its own database the log is applied";
    SettingsStore::resetInstance();

    killedAfterWriting(dbPath, [](SettingsStore& s) { s.setIntegerForKey("StageStatus2-1", 2); });
    std::filesystem::copy_file(backup, dbPath, std::filesystem::copy_options::overwrite_existing);
    store = reopen();
    EXPECT_EQ(store->getIntegerForKey("StageStatus1-1"), 1) << "the backup is what was restored";
    EXPECT_EQ(store->getIntegerForKey("StageStatus2-1"), 0);
    EXPECT_EQ(namesStartingWith(dir.path(), "settings.sqlite.stale-log-").size(), 1u);
    SettingsStore::resetInstance();

    // Another save's log copied beside this one.
    const std::string other = dir / "other";
    std::filesystem::create_directory(other);
    killedAfterWriting(other + "/settings.sqlite", [](SettingsStore& s) {
        for (int i = 0; i < 30; ++i) s.setStringForKey("other" + std::to_string(i), std::string(200, 'o'));
    });
    std::filesystem::copy_file(other + "/settings.sqlite-wal", dbPath + "-wal");
    store = reopen();
    EXPECT_EQ(store->getStringForKey("other0"), "");
    EXPECT_EQ(store->getIntegerForKey("StageStatus1-1"), 1);
    store->setIntegerForKey("StageStatus3-1", 1);
    SettingsStore::resetInstance();
    EXPECT_EQ(integrityOf(dbPath), "ok");
    EXPECT_EQ(namesStartingWith(dir.path(), "settings.sqlite.stale-log-").size(), 2u);
}

// Killed at random moments while it writes without pause (through many checkpoints, each
// starting and marking a new log), the store loses no write it finished and never takes its
// own log for a stranger's.
TEST_F(SettingsStoreTest, KilledAtRandomMomentsWhileWritingItLosesNothingItFinished) {
    std::mt19937 random(20270104);
    int finished = 0;
    for (int trial = 0; trial < 30; ++trial) {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            SettingsStore* store = SettingsStore::getInstance();
            if (!store->open(dbPath)) _exit(1);
            for (int i = 0;; ++i) {
                store->setIntegerForKey("key" + std::to_string(i % 300), trial * 1000 + i);
                if (write(report[1], &i, sizeof i) != sizeof i) _exit(3);
            }
        }
        close(report[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(2000, 40000)(random)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        int last = -1;
        for (int i = 0; read(report[0], &i, sizeof i) == sizeof i;) last = i;
        close(report[0]);

        SettingsStore* store = reopen();
        // The write after the last one reported may have finished before the kill came, over
        // the oldest key checked here: that key holds either value.
        const int unreported = trial * 1000 + last + 1;
        for (int i = std::max(0, last - 299); i <= last; ++i) {
            const int value = store->getIntegerForKey("key" + std::to_string(i % 300), -1);
            if (i == last - 299 && value == unreported) continue;
            ASSERT_EQ(value, trial * 1000 + i) << "trial " << trial << ", write " << i << " of " << last;
        }
        SettingsStore::resetInstance();
        ASSERT_TRUE(namesStartingWith(dir.path(), "settings.sqlite.").empty()) << "trial " << trial;
        finished += last + 1;
    }
    EXPECT_GT(finished, 100);
}

}  // namespace
