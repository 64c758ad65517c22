// The installed game: cmake --install into a fresh prefix, then the demo played from there.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class InstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        dir_ = fs::temp_directory_path() / ("vornik-install-" + std::to_string(random()));
        fs::create_directories(dir_ / "elsewhere");
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    /// Runs the shell command in the folder; its exit status.
    static int runIn(const fs::path& folder, const std::string& command) {
        const int status = std::system(("cd " + quoted(folder) + " && " + command).c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
};

TEST_F(InstallTest, TheInstalledGamePlaysTheDemoFromAnyFolderWithoutBeingToldWhereItsAssetsAre) {
    const fs::path prefix = dir_ / "prefix";
    ASSERT_EQ(runIn(dir_, std::string(CMAKE_COMMAND) + " --install " + quoted(VORNIK_BUILD_DIR) + " --prefix " +
                              quoted(prefix) + " > install.log 2>&1"),
              0)
        << readFile(dir_ / "install.log");
    for (const char* file : {"bin/vornik", "share/vornik/assets/localizable/Localizable.strings",
                             "share/vornik/assets/fonts/ipag.ttf", "share/applications/vornik.desktop",
                             "share/icons/hicolor/256x256/apps/vornik.png", "share/man/man6/vornik.6"}) {
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    }

    // The assets it finds by itself are the installed ones, not the build tree's.
    const fs::path vornik = prefix / "bin" / "vornik";
    ASSERT_EQ(runIn(dir_, quoted(vornik) + " --help > help.txt"), 0);
    EXPECT_NE(readFile(dir_ / "help.txt").find("--assets DIR=" + (prefix / "share/vornik/assets").string()),
              std::string::npos)
        << readFile(dir_ / "help.txt");

    const fs::path elsewhere = dir_ / "elsewhere";
    const int status = runIn(elsewhere, quoted(vornik) + " --headless --data-dir save --script " +
                                            quoted(fs::path(VORNIK_SOURCE_DIR) / "scripts" / "demo.vks") +
                                            " > answers.txt 2> log.txt");
    EXPECT_EQ(status, 0) << readFile(elsewhere / "log.txt");
    EXPECT_TRUE(fs::exists(elsewhere / "save" / "settings.sqlite"));
    for (const char* shot : {"1-title.png", "2-story.png", "3-question.png", "4-riddle.png", "5-stages.png"}) {
        EXPECT_GT(fs::file_size(elsewhere / "out" / "demo" / shot), 10000u) << shot;
    }
    EXPECT_EQ(readFile(elsewhere / "log.txt").find("cannot be opened"), std::string::npos) << readFile(elsewhere / "log.txt");
}

}  // namespace
}  // namespace e2e
