/*
 * Exercises finding, reading, writing, replacing and removing files through the shared FileUtils
 * object, against real files in temporary folders. The fixture points the resource root at a fresh
 * folder and empties the search list before each of its tests, and undoes both afterwards. Files
 * are set up and checked with the standard library rather than with FileUtils, so the two sides do
 * not vouch for each other. That also lets a test change the disk behind the back of the paths
 * FileUtils remembers. The limit test at the end works without the fixture, on full paths.
 */
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/platform/TempDirectory.h"

namespace fs = std::filesystem;
using engine::FileUtils;
using vornik::test::TempDirectory;

namespace {

// Makes the parent folders as needed and writes without going through FileUtils, so paths it has
// remembered are not dropped by this.
void put(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> entriesOf(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives names in no particular order; sorting lets the tests compare
    // whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

// The file utilities are process-wide; every test starts from a clean root and search list.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        files->clearSearchPaths();
        files->setResourceRoot(dir.path());
    }
    void TearDown() override {
        files->clearSearchPaths();
        // The shared object outlives the fixture, so its root must not go on naming this test's
        // folder.
        files->setResourceRoot("");
    }

    TempDirectory dir;
    FileUtils* files = FileUtils::getInstance();
};

TEST_F(FileUtilsTest, ResolvesTheRootFirstThenSearchPathsInOrder) {
    TempDirectory elsewhere;
    // x.txt lies in the root and in "sound", y.txt in "sound" and "data", z.txt in "data" alone:
    // each name shows where the search stops.
    put(dir / "x.txt", "root");
    put(dir / "sound/x.txt", "sound");
    put(dir / "sound/y.txt", "sound");
    put(dir / "data/y.txt", "data");
    put(dir / "data/z.txt", "data");
    put(elsewhere / "w.txt", "absolute");
    files->addSearchPath("sound");
    // Given with a trailing slash on purpose: z.txt must still come out as "data/z.txt" with a
    // single slash.
    files->addSearchPath("data/");
    files->addSearchPath(elsewhere.path());

    // "data/y.txt" carries its own folder and is found below the root, although plain "y.txt"
    // resolves to the one in "sound". An absolute name stands for itself, and a name not found
    // gives an empty path.
    const struct {
        std::string name;
        std::string expected;
    } cases[] = {
        {"x.txt", dir / "x.txt"},          {"y.txt", dir / "sound/y.txt"},
        {"z.txt", dir / "data/z.txt"},     {"w.txt", elsewhere / "w.txt"},
        {"data/y.txt", dir / "data/y.txt"}, {elsewhere / "w.txt", elsewhere / "w.txt"},
        {"missing.txt", ""},               {elsewhere / "missing.txt", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files->fullPathForFilename(c.name), c.expected) << c.name;
        EXPECT_EQ(files->isFileExist(c.name), !c.expected.empty()) << c.name;
    }
    EXPECT_EQ(files->getStringFromFile("y.txt"), "sound");
    EXPECT_FALSE(files->isFileExist("sound")) << "a directory is not a file";
    EXPECT_TRUE(files->isDirectoryExist("sound"));
}

TEST_F(FileUtilsTest, AFoundPathIsLookedUpAgainWhenWhatItDependsOnChanges) {
    TempDirectory otherRoot;
    put(dir / "data/x.txt", "data");
    put(otherRoot / "x.txt", "other root");
    put(otherRoot / "data/x.txt", "other data");
    // "sound" does not exist yet; a search folder that is absent is passed over, so the lookup
    // below goes on to "data".
    files->addSearchPath("sound");
    files->addSearchPath("data");
    ASSERT_EQ(files->fullPathForFilename("x.txt"), dir / "data/x.txt");

    // A file written through the engine in an earlier search folder is found from then on,
    // and the later one again once it is removed.
    ASSERT_TRUE(files->createDirectory(dir / "sound"));
    ASSERT_TRUE(files->writeStringToFile("sound", dir / "sound/x.txt"));
    EXPECT_EQ(files->fullPathForFilename("x.txt"), dir / "sound/x.txt");
    ASSERT_TRUE(files->removeFile(dir / "sound/x.txt"));
    EXPECT_EQ(files->fullPathForFilename("x.txt"), dir / "data/x.txt");

    // A file that appears from outside is seen once the remembered paths are dropped, as they
    // are when the language changes.
    put(dir / "x.txt", "root");
    EXPECT_EQ(files->fullPathForFilename("x.txt"), dir / "data/x.txt") << "remembered";
    files->purgeCachedEntries();
    EXPECT_EQ(files->fullPathForFilename("x.txt"), dir / "x.txt");

    // New search paths and a new root are searched afresh.
    files->clearSearchPaths();
    files->addSearchPath(otherRoot / "data");
    EXPECT_EQ(files->fullPathForFilename("x.txt"), dir / "x.txt") << "the root comes first";
    files->setResourceRoot(otherRoot.path());
    EXPECT_EQ(files->fullPathForFilename("x.txt"), otherRoot / "x.txt");

    // A name not found is looked for again next time.
    EXPECT_EQ(files->fullPathForFilename("late.txt"), "");
    // late.txt lies only in the search folder added above, so finding it also shows that setting a
    // new root kept the search list.
    put(otherRoot / "data/late.txt", "late");
    EXPECT_EQ(files->fullPathForFilename("late.txt"), otherRoot / "data/late.txt");
}

TEST_F(FileUtilsTest, ReadsWholeFilesByteForByteAndMissingFilesAsEmpty) {
    // The length is needed: built from the literal alone, the string would end at the zero byte
    // and hold just "a".
    const std::string bytes("a\0b\xff\n", 5);
    ASSERT_TRUE(files->writeStringToFile(bytes, dir / "bin.dat"));
    EXPECT_EQ(files->getStringFromFile("bin.dat"), bytes);
    EXPECT_EQ(files->getDataFromFile("bin.dat"), (std::vector<uint8_t>{'a', 0, 'b', 0xff, '\n'}));

    // An empty file and a missing one both read as empty; only isFileExist tells them apart.
    ASSERT_TRUE(files->writeDataToFile({}, dir / "empty.dat"));
    EXPECT_TRUE(files->isFileExist("empty.dat"));
    EXPECT_EQ(files->getStringFromFile("empty.dat"), "");

    EXPECT_EQ(files->getStringFromFile("nothing.dat"), "");
    EXPECT_TRUE(files->getDataFromFile("nothing.dat").empty());
    // Writing does not create parent folders, so a caller has to create them first.
    EXPECT_FALSE(files->writeStringToFile("x", dir / "no/such/dir/file.txt"));
}

TEST_F(FileUtilsTest, AtomicReplaceWritesTheNewContentAndLeavesNoTemporaryFile) {
    put(dir / "data.json", "old");
    ASSERT_TRUE(files->replaceFileAtomically("new", dir / "data.json"));
    EXPECT_EQ(slurp(dir / "data.json"), "new");
    ASSERT_TRUE(files->replaceFileAtomically("first", dir / "fresh.json"));
    EXPECT_EQ(slurp(dir / "fresh.json"), "first");
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"data.json", "fresh.json"}));
}

TEST_F(FileUtilsTest, FailedAtomicReplaceKeepsTheTargetAndRemovesItsTemporaryFile) {
    // A directory in the way makes the final rename fail after the temporary was written.
    fs::create_directory(dir / "data.json");
    // The file inside shows that the directory in the way is neither emptied nor replaced.
    put(dir / "data.json/inside", "kept");
    EXPECT_FALSE(files->replaceFileAtomically("new", dir / "data.json"));
    EXPECT_EQ(slurp(dir / "data.json/inside"), "kept");
    EXPECT_EQ(entriesOf(dir.path()), (std::vector<std::string>{"data.json"}));

    // Here there is no folder to hold a temporary, and next no target at all: both are reported as
    // false.
    EXPECT_FALSE(files->replaceFileAtomically("new", dir / "missing/data.json"));
    EXPECT_FALSE(files->replaceFileAtomically("new", ""));
}

// A replace killed between creating its temporary and the rename leaves "data.json.XXXXXX";
// only those of the named file go, never the file itself or look-alikes.
TEST_F(FileUtilsTest, LeftoverTemporariesOfAReplaceAreRemoved) {
    // A leftover is the file's name, a dot and exactly six letters or digits. Two names fit; "abc"
    // is too short, "validators" too long, "a1-2c3" has a hyphen, and the last two belong to other
    // files. Each file holds its own name as text, so the check on data.json can tell that it was
    // not touched.
    for (const char* name : {"data.json", "data.json.a1B2c3", "data.json.Zz9yY8", "data.json.validators",
                             "data.json.abc", "data.json.a1-2c3", "other.json.a1B2c3", "data.jsonx.a1B2c3"}) {
        put(dir / name, name);
    }
    // "dir123" and "link12" have the right shape, six letters or digits, and stay because a
    // directory and a symlink are not regular files.
    fs::create_directory(dir / "data.json.dir123");
    fs::create_symlink(dir / "other.json.a1B2c3", dir / "data.json.link12");
    EXPECT_EQ(files->removeLeftoverTemporaries(dir / "data.json"), 2);
    EXPECT_EQ(entriesOf(dir.path()),
              (std::vector<std::string>{"data.json", "data.json.a1-2c3", "data.json.abc", "data.json.dir123",
                                        "data.json.link12", "data.json.validators", "data.jsonx.a1B2c3",
                                        "other.json.a1B2c3"}));
    EXPECT_EQ(slurp(dir / "data.json"), "data.json");
    // A folder that does not exist counts as nothing removed.
    EXPECT_EQ(files->removeLeftoverTemporaries(dir / "missing/data.json"), 0);
}

TEST_F(FileUtilsTest, ReadersNeverSeeATornFileDuringAtomicReplaces) {
    // The two contents differ in length and in letter, so a file cut short or mixed from both
    // equals neither of them.
    const std::string small(64 * 1024, 'a');
    const std::string large(256 * 1024, 'b');
    const std::string target = dir / "data.json";
    ASSERT_TRUE(files->replaceFileAtomically(small, target));

    std::atomic<bool> done = false;
    std::atomic<int> torn = 0;
    // Reads as fast as it can while the main thread replaces. A moment without the file would be
    // caught too: slurp would return an empty string, which counts as torn.
    std::thread reader([&] {
        while (!done) {
            const std::string seen = slurp(target);
            if (seen != small && seen != large) {
                ++torn;
            }
        }
    });
    // Even rounds write the large text and odd ones the small, so each replace changes the
    // content, starting with large over small.
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(files->replaceFileAtomically(i % 2 ? small : large, target));
    }
    done = true;
    // The count is final only once the reader has ended.
    reader.join();
    EXPECT_EQ(torn, 0);
}

TEST_F(FileUtilsTest, RemovesDirectoryTreesWithoutFollowingSymlinksOut) {
    TempDirectory outside;
    put(outside / "precious.txt", "keep me");
    put(dir / "cache/a/b/c.png", "x");
    put(dir / "cache/d.png", "y");
    // One link lies inside the tree to be removed, the other is later passed as the directory
    // itself; both lead to the folder that must survive.
    fs::create_directory_symlink(outside.path(), dir / "cache/link");
    fs::create_directory_symlink(outside.path(), dir / "alias");

    EXPECT_TRUE(files->removeDirectory(dir / "cache/"));
    EXPECT_FALSE(fs::exists(dir / "cache"));
    // A link given as the directory itself is removed as a link.
    EXPECT_TRUE(files->removeDirectory(dir / "alias/"));
    // symlink_status looks at the link itself; a plain exists would follow it and take a link with
    // no target for a removed one.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "alias")));
    EXPECT_EQ(slurp(outside / "precious.txt"), "keep me");

    EXPECT_TRUE(files->removeDirectory(dir / "never-existed/")) << "nothing left to remove";
    // A missing directory counts as removed, but a plain file or an empty path is refused.
    put(dir / "plain.txt", "file");
    EXPECT_FALSE(files->removeDirectory(dir / "plain.txt"));
    EXPECT_TRUE(fs::exists(dir / "plain.txt"));
    EXPECT_FALSE(files->removeDirectory(""));
}

TEST_F(FileUtilsTest, CreatesDirectoriesWithParentsAndRemovesFiles) {
    EXPECT_TRUE(files->createDirectory(dir / "a/b/c/"));
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
    EXPECT_TRUE(files->createDirectory(dir / "a/b")) << "an existing directory is fine";
    put(dir / "file", "x");
    // "file" is a regular file, so nothing can be created below it.
    EXPECT_FALSE(files->createDirectory(dir / "file/sub"));

    EXPECT_TRUE(files->removeFile(dir / "file"));
    EXPECT_FALSE(fs::exists(dir / "file"));
    EXPECT_FALSE(files->removeFile(dir / "file"));
    EXPECT_FALSE(files->removeFile(dir / "a")) << "directories are not removed as files";
}

TEST_F(FileUtilsTest, WritablePathIsAbsoluteEndsWithSlashAndIsCreated) {
    // TearDown resets the root and the search list but not the writable path, so this test has to
    // put it back itself.
    const std::string previous = files->getWritablePath();
    // With and without a trailing slash, the result must end in exactly one.
    for (const std::string& given : {dir / "data/vornik", dir / "slash/vornik/"}) {
        files->setWritablePath(given);
        const std::string writable = files->getWritablePath();
        EXPECT_EQ(writable.back(), '/') << given;
        EXPECT_EQ(writable.find("//"), std::string::npos) << writable;
        EXPECT_TRUE(fs::is_directory(writable)) << writable;
    }
    const fs::path cwd = fs::current_path();
    // A relative path is made absolute when it is set, not when it is asked for: the working
    // directory is already back to the old one by the time the result is read.
    fs::current_path(dir.path());
    files->setWritablePath("relative");
    fs::current_path(cwd);
    EXPECT_EQ(files->getWritablePath(), dir / "relative/");
    files->setWritablePath(previous);
}

// A limit is checked against the file's size before anything is read: a huge sparse file
// costs nothing, a file at the limit is read whole, and a pipe in a file's place is not waited on.
TEST(FileUtilsLimitTest, AFileOverTheLimitIsRefusedBeforeItIsRead) {
    vornik::test::TempDirectory dir;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string huge = dir / "data.json";
    {
        std::ofstream(huge) << "{}";
    }
    // Grows the file to 3 GiB without writing data. Both reads below have far smaller limits, 32
    // MiB and 1024 bytes, and give nothing rather than a first part.
    std::filesystem::resize_file(huge, 3ull * 1024 * 1024 * 1024);
    EXPECT_EQ(files->getStringFromFile(huge, 32u * 1024 * 1024), "");
    EXPECT_TRUE(engine::FileUtils::readFileAt(huge, 1024).empty());

    const std::string exact = dir / "exact.json";
    std::ofstream(exact) << std::string(1000, 'x');
    // The limit is inclusive: 1000 bytes pass a limit of 1000 and fail one of 999. Without a limit
    // argument the file is read whole as well.
    EXPECT_EQ(files->getStringFromFile(exact, 1000).size(), 1000u);
    EXPECT_EQ(files->getStringFromFile(exact, 999), "");
    EXPECT_EQ(files->getStringFromFile(exact).size(), 1000u);

    const std::string pipe = dir / "pipe.json";
    // Opening a pipe for reading normally blocks until something opens it for writing. Nothing
    // does here, so a plain open would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(files->getStringFromFile(pipe, 1000), "");
}

}  // namespace
