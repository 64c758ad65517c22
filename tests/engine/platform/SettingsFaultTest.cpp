// The settings store and the file writes on a disk that fails: this executable is linked with
// the failing-writes library, which makes every n-th write, pwrite or fsync under a folder fail
// with ENOSPC or EIO while a control file exists. Nothing written may be lost once the disk
// works again.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/platform/FileUtils.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TempDirectory.h"

namespace {

using engine::SettingsStore;
using vornik::test::TempDirectory;

class SettingsFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsStore::resetInstance();
        ::setenv("VORNIK_FAIL_WRITES_UNDER", dir.path().c_str(), 1);
        ::setenv("VORNIK_FAIL_WRITES_WHILE", control.c_str(), 1);
    }
    void TearDown() override {
        diskWorks();
        SettingsStore::resetInstance();
        ::unsetenv("VORNIK_FAIL_WRITES_UNDER");
        ::unsetenv("VORNIK_FAIL_WRITES_WHILE");
        ::unsetenv("VORNIK_FAIL_WRITES_EVERY");
        ::unsetenv("VORNIK_FAIL_WRITES_ERRNO");
    }

    void diskFails(const char* error, int every) {
        ::setenv("VORNIK_FAIL_WRITES_ERRNO", error, 1);
        ::setenv("VORNIK_FAIL_WRITES_EVERY", std::to_string(every).c_str(), 1);
        std::ofstream{control};
    }
    void diskWorks() { std::filesystem::remove(control); }

    TempDirectory dir;
    TempDirectory controlDir;  // outside the failing folder
    std::string control = controlDir / "failing";
    std::string dbPath = dir / "settings.sqlite";
};

TEST_F(SettingsFaultTest, SavesThatFailStayPendingAndAreSavedOnceTheDiskWorks) {
    for (const char* error : {"ENOSPC", "EIO"}) {
        for (int every : {1, 2, 3, 7}) {
            SCOPED_TRACE(std::string(error) + " every " + std::to_string(every));
            std::filesystem::remove_all(dir.path());
            std::filesystem::create_directories(dir.path());
            SettingsStore::resetInstance();
            SettingsStore* store = SettingsStore::getInstance();
            ASSERT_TRUE(store->open(dbPath));
            store->setBoolForKey("FirstBoot", false);

            diskFails(error, every);
            for (int section = 1; section <= 40; ++section) {
                store->setIntegerForKey("StageStatus2-" + std::to_string(section), 2);
                store->retryPendingWrites();  // a frame
            }
            store->deleteValueForKey("FirstBoot");
            EXPECT_EQ(store->getIntegerForKey("StageStatus2-40"), 2) << "reads come from memory meanwhile";
            if (every == 1) {
                EXPECT_EQ(store->pendingWrites(), 41u);
                const auto notices = store->takeNotices();
                EXPECT_EQ(notices.size(), std::string(error) == "ENOSPC" ? 1u : 0u) << "a full disk is told once";
            }
            diskWorks();
            store->retryPendingWrites();
            EXPECT_EQ(store->pendingWrites(), 0u);

            SettingsStore::resetInstance();
            store = SettingsStore::getInstance();
            ASSERT_TRUE(store->open(dbPath));
            for (int section = 1; section <= 40; ++section) {
                EXPECT_EQ(store->getIntegerForKey("StageStatus2-" + std::to_string(section)), 2) << section;
            }
            EXPECT_TRUE(store->getBoolForKey("FirstBoot", true)) << "the failed delete was done";
        }
    }
}

// Saves that still fail when the game ends are tried once more as it closes.
TEST_F(SettingsFaultTest, PendingSavesAreTriedAgainWhenTheStoreCloses) {
    SettingsStore* store = SettingsStore::getInstance();
    ASSERT_TRUE(store->open(dbPath));
    diskFails("ENOSPC", 1);
    store->setIntegerForKey("StageStatus1-1", 2);
    EXPECT_EQ(store->pendingWrites(), 1u);
    diskWorks();
    SettingsStore::resetInstance();
    store = SettingsStore::getInstance();
    ASSERT_TRUE(store->open(dbPath));
    EXPECT_EQ(store->getIntegerForKey("StageStatus1-1"), 2);
}

// A replace that fails leaves the earlier file whole and no temporary; the next one that
// succeeds is what the file holds.
TEST_F(SettingsFaultTest, AFailedReplaceLeavesTheEarlierFileWhole) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = dir / "data.json";
    ASSERT_TRUE(files->replaceFileAtomically("version 0", path));
    diskFails("EIO", 2);
    std::string last = "version 0";
    for (int version = 1; version <= 20; ++version) {
        const std::string text = "version " + std::to_string(version) + std::string(version * 100, '.');
        if (files->replaceFileAtomically(text, path)) last = text;
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), last) << version;
    }
    diskWorks();
    ASSERT_TRUE(files->replaceFileAtomically("final", path));
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 1) << "no temporary left";
}

// A first start on a disk that refuses every write cannot even build the database: the store
// plays in memory, tries again now and then, and saves everything once the disk works.
TEST_F(SettingsFaultTest, ADatabaseThatCouldNotBeBuiltIsBuiltLaterWithWhatWasPlayed) {
    for (const bool atClose : {false, true}) {
        SCOPED_TRACE(atClose ? "at close" : "while playing");
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        SettingsStore::resetInstance();
        diskFails("ENOSPC", 1);
        SettingsStore* store = SettingsStore::getInstance();
        EXPECT_FALSE(store->open(dbPath));
        store->setBoolForKey("FirstBoot", false);
        store->setIntegerForKey("StageStatus1-1", 2);
        store->retryPendingWrites();
        EXPECT_EQ(store->pendingWrites(), 2u);
        diskWorks();
        if (!atClose) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2100));
            store->retryPendingWrites();
            EXPECT_TRUE(store->isOpen());
            EXPECT_EQ(store->pendingWrites(), 0u);
        }
        SettingsStore::resetInstance();
        store = SettingsStore::getInstance();
        ASSERT_TRUE(store->open(dbPath));
        EXPECT_FALSE(store->getBoolForKey("FirstBoot", true));
        EXPECT_EQ(store->getIntegerForKey("StageStatus1-1"), 2);
    }
}

}  // namespace
