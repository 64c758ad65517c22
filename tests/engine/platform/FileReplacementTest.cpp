/*
 * Checks that new content for a file first goes into a temporary beside it and takes the target's
 * place only on a commit. Each test gives the constructor a target in a folder of its own and the
 * new bytes, then commits, commits with the flush left for later, or lets the object go. Two
 * helpers judge the outcome: one reads the target back, the other counts the folder's entries, so
 * a forgotten temporary shows as one entry too many.
 */
#include "engine/platform/FileReplacement.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/platform/TempDirectory.h"

namespace fs = std::filesystem;
using engine::FileReplacement;
using vornik::test::TempDirectory;

namespace {

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t entriesIn(const fs::path& dir) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

std::vector<char> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(FileReplacementTest, ACommitPutsTheBytesInPlace) {
    TempDirectory dir;
    const fs::path target = fs::path(dir.path()) / "data.json";
    std::ofstream(target) << "old";
    FileReplacement replacement(target.string(), bytesOf("new document"));
    EXPECT_EQ(slurp(target), "old") << "nothing changes before the commit";
    EXPECT_TRUE(replacement.commit());
    EXPECT_EQ(replacement.error(), "");
    EXPECT_EQ(slurp(target), "new document");
    EXPECT_EQ(entriesIn(dir.path()), 1u) << "no temporary is left";
}

// The bytes are on disk when the constructor returns: the caller may change its own at once.
// The rename is made by the commit itself; what follows the folder's flush runs on the
// flushing thread, done by the time the replacement goes.
TEST(FileReplacementTest, ACommitFlushingLaterPutsTheBytesInPlaceAtOnceAndRunsWhatFollowsOnItsThread) {
    TempDirectory dir;
    const fs::path target = fs::path(dir.path()) / "data.json";
    std::ofstream(target) << "old";
    std::string bytes = "new document";
    std::atomic<bool> followed{false};
    std::thread::id followedOn;
    {
        // The inner scope ends the replacement before the last checks: followedOn is a plain
        // variable written on another thread, so it may be read only once that thread's work is
        // done.
        FileReplacement replacement(target.string(), bytes);
        // Same length, so the buffer is overwritten where it lies: a replacement still reading
        // from it would put twelve '!' in the file.
        bytes.assign(bytes.size(), '!');
        ASSERT_TRUE(replacement.commitFlushingLater([&] {
            followedOn = std::this_thread::get_id();
            followed = true;
        }));
        EXPECT_EQ(slurp(target), "new document");
        EXPECT_EQ(entriesIn(dir.path()), 1u) << "no temporary is left";
    }
    EXPECT_TRUE(followed);
    EXPECT_NE(followedOn, std::this_thread::get_id());
}

TEST(FileReplacementTest, AReplacementLeftUncommittedKeepsTheFileAndLeavesNoTemporary) {
    TempDirectory dir;
    const fs::path target = fs::path(dir.path()) / "data.json";
    std::ofstream(target) << "old";
    { FileReplacement replacement(target.string(), bytesOf("new")); }
    EXPECT_EQ(slurp(target), "old");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(FileReplacementTest, AReplacementThatCannotBeWrittenSaysWhyAndChangesNothing) {
    TempDirectory dir;
    // The folder "missing" does not exist, so no temporary can be made in it. The constructor does
    // not throw; the failure shows in commit() and error().
    FileReplacement replacement((fs::path(dir.path()) / "missing" / "data.json").string(), bytesOf("new"));
    EXPECT_FALSE(replacement.commit());
    EXPECT_NE(replacement.error().find("cannot create a temporary file"), std::string::npos) << replacement.error();
    EXPECT_EQ(entriesIn(dir.path()), 0u);
}

}  // namespace
