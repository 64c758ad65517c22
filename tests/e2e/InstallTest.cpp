// The installed game: cmake --install into a fresh prefix, then the demo played from there.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "e2e/Screenshot.h"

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

/// The script with a `dump` after each `shot`, so that every shot comes with the scene it shows.
std::string withDumpAfterEachShot(const std::string& script) {
    std::istringstream lines(script);
    std::string result;
    for (std::string line; std::getline(lines, line);) {
        result += line + "\n";
        if (line.rfind("shot ", 0) == 0) result += "dump\n";
    }
    return result;
}

/// The dumps among a script's answers, in the order they were printed.
std::vector<std::string> dumpsIn(const std::string& answers) {
    std::istringstream lines(answers);
    std::vector<std::string> dumps;
    bool inDump = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Scene box=", 0) == 0) {
            dumps.emplace_back();
            inDump = true;
        }
        if (inDump) dumps.back() += line + "\n";
        if (line == "end") inDump = false;
    }
    return dumps;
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
                              quoted(prefix) + " --strip > install.log 2>&1"),
              0)
        << readFile(dir_ / "install.log");
    for (const char* file : {"bin/vornik", "share/vornik/assets/localizable/Localizable.strings",
                             "share/vornik/assets/fonts/ipag.ttf", "share/vornik/assets/fonts/ipagp.ttf",
                             "share/vornik/assets/fonts/DejaVuSans.ttf",
                             "share/applications/vornik.desktop", "share/metainfo/io.github.vornik.Vornik.metainfo.xml",
                             "share/man/man6/vornik.6", "bin/content_checker", "share/man/man1/content_checker.1"}) {
        EXPECT_TRUE(fs::exists(prefix / file)) << file;
    }
    for (const char* size : {"16", "24", "32", "48", "64", "128", "256", "512"}) {
        const fs::path icon = prefix / "share/icons/hicolor" / (std::string(size) + "x" + size) / "apps/vornik.png";
        const Picture picture = readPicture(icon.string());
        ASSERT_TRUE(picture) << icon;
        EXPECT_EQ(picture->w, std::stoi(size)) << icon;
    }
    // Stripped: none of the build's debug sections went with the executable.
    EXPECT_EQ(readFile(prefix / "bin" / "vornik").find(".debug_info"), std::string::npos);

    // The assets it finds by itself are the installed ones, not the build tree's.
    const fs::path vornik = prefix / "bin" / "vornik";
    ASSERT_EQ(runIn(dir_, quoted(vornik) + " --help > help.txt"), 0);
    EXPECT_NE(readFile(dir_ / "help.txt").find("--assets DIR=" + (prefix / "share/vornik/assets").string()),
              std::string::npos)
        << readFile(dir_ / "help.txt");

    // The demo's tour, with each shot's scene dumped beside it.
    const fs::path elsewhere = dir_ / "elsewhere";
    std::ofstream(elsewhere / "tour.vks")
        << withDumpAfterEachShot(readFile(fs::path(VORNIK_SOURCE_DIR) / "scripts" / "demo.vks"));
    fs::create_directories(elsewhere / "out" / "demo");  // shots never make their folder
    const int status = runIn(
        elsewhere, quoted(vornik) + " --headless --data-dir save --script tour.vks > answers.txt 2> log.txt");
    EXPECT_EQ(status, 0) << readFile(elsewhere / "log.txt");
    EXPECT_TRUE(fs::exists(elsewhere / "save" / "settings.sqlite"));

    // Each shot shows, where its scene puts it, the installed picture that scene is known by.
    const struct {
        const char* shot;
        const char* picture;
    } shots[] = {
        {"1-title.png", "top/btn_start.png"},         {"2-story.png", "text/story_01.png"},
        {"3-question.png", "popup/popup_big_bg.png"}, {"4-riddle.png", "illust/stage_02.png"},
        {"5-stages.png", "stage/btn_stage.png"},
    };
    const std::vector<std::string> dumps = dumpsIn(readFile(elsewhere / "answers.txt"));
    ASSERT_EQ(dumps.size(), std::size(shots)) << readFile(elsewhere / "answers.txt");
    for (size_t i = 0; i < dumps.size(); ++i) {
        SCOPED_TRACE(shots[i].shot);
        const Picture shot = readPicture((elsewhere / "out" / "demo" / shots[i].shot).string());
        ASSERT_TRUE(shot);
        const std::vector<DrawnPicture> drawn = visiblePictures(dumps[i], shots[i].picture);
        ASSERT_FALSE(drawn.empty()) << dumps[i];
        const Picture picture = readPicture((prefix / "share/vornik/assets" / drawn.front().image).string());
        ASSERT_TRUE(picture) << drawn.front().image;
        EXPECT_GT(shownShare(*shot, *picture, drawn.front().box), 0.8) << drawn.front().image;
    }
    EXPECT_EQ(readFile(elsewhere / "log.txt").find("cannot be opened"), std::string::npos) << readFile(elsewhere / "log.txt");

    // The installed checker passes the installed demo with its pictures.
    const fs::path assets = prefix / "share/vornik/assets";
    EXPECT_EQ(runIn(elsewhere, quoted(prefix / "bin" / "content_checker") + " --assets " + quoted(assets) + " " +
                                   quoted(assets / "remote/quilo/vornik_demo.json") + " > checked.txt 2>&1"),
              0)
        << readFile(elsewhere / "checked.txt");
}

}  // namespace
}  // namespace e2e
