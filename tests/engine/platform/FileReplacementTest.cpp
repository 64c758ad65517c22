#include "engine/platform/FileReplacement.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    FileReplacement replacement((fs::path(dir.path()) / "missing" / "data.json").string(), bytesOf("new"));
    EXPECT_FALSE(replacement.commit());
    EXPECT_NE(replacement.error().find("cannot create a temporary file"), std::string::npos) << replacement.error();
    EXPECT_EQ(entriesIn(dir.path()), 0u);
}

}  // namespace
