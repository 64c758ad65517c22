/*
 * Checks the settings store through its public setters and getters, with a SQLite file in a fresh
 * temporary directory for each test. The usual path is to write values, drop the shared instance,
 * open the same file again and read back, so that the answers must come from disk and not from
 * memory. Other tests reach past the store to see what it did: they kill a child process, measure
 * the write-ahead log, list the directory, copy the database file or lock it from a second
 * connection. The shared instance must be reset before a different file is opened.
 */
#include "engine/platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/platform/TempDirectory.h"

using engine::SettingsStore;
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
    // Opening alone has to remove the leftover, so this is checked before anything is written.
    EXPECT_FALSE(std::filesystem::exists(leftover));
    store->setBoolForKey("FirstBoot", false);
    EXPECT_FALSE(reopen()->getBoolForKey("FirstBoot", true));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    // The -shm and -wal files belong here because the store is still open in write-ahead mode; any
    // further name would be a temporary left behind. The names are sorted first since directory
    // order is unspecified.
    EXPECT_EQ(names, (std::vector<std::string>{"settings.sqlite", "settings.sqlite-shm", "settings.sqlite-wal"}));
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

// A save that failed (another program holds the database locked) is tried again when the game
// writes the same value once more, so that value is not lost.
TEST_F(SettingsStoreTest, AValueWhoseSaveFailedIsSavedWhenWrittenAgain) {
    SettingsStore* store = reopen();
    store->setIntegerForKey("StageStatus1-1", 1);
    store->setIntegerForKey("StageStatus1-2", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath.c_str(), &other), SQLITE_OK);
    // An exclusive transaction on a second connection keeps the store from writing, so the next
    // set and delete change only what it holds in memory.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setIntegerForKey("StageStatus1-1", 2);
    store->deleteValueForKey("StageStatus1-2");
    EXPECT_EQ(store->getIntegerForKey("StageStatus1-1"), 2);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // Memory already holds 2 while the file still holds 1. Comparing with memory alone would skip
    // this write and lose the value; the same goes for the deletion.
    store->setIntegerForKey("StageStatus1-1", 2);
    store->deleteValueForKey("StageStatus1-2");
    store = reopen();
    EXPECT_EQ(store->getIntegerForKey("StageStatus1-1"), 2);
    EXPECT_EQ(store->getIntegerForKey("StageStatus1-2", -1), -1);
}

// Two ways to fail: a path whose folders do not exist, and a file of 4096 equal bytes that is no
// database. In both cases open reports false, and the setters and getters must still work
// together.
TEST_F(SettingsStoreTest, UnusableDatabaseIsLoggedAndTheStoreWorksInMemory) {
    {
        std::ofstream(dir / "garbage.sqlite", std::ios::binary) << std::string(4096, '\x5a');
    }
    for (const std::string& path : {dir / "no/such/dir/settings.sqlite", dir / "garbage.sqlite"}) {
        SettingsStore::resetInstance();
        SettingsStore* store = SettingsStore::getInstance();
        EXPECT_FALSE(store->open(path)) << path;
        EXPECT_FALSE(store->isOpen());
        store->setIntegerForKey("StageStatus1-1", 1);
        store->setBoolForKey("SoundEnable", true);
        EXPECT_EQ(store->getIntegerForKey("StageStatus1-1"), 1);
        EXPECT_TRUE(store->getBoolForKey("SoundEnable"));
    }
    std::ifstream in(dir / "garbage.sqlite", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string(4096, '\x5a'))
        << "an unreadable database is left as it was";
}

}  // namespace
