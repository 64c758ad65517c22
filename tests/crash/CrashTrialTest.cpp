// Crash trials: the headless game is killed with SIGKILL at random points, while it starts
// (the content document being replaced) and while a seeded random player taps through it
// (stages cleared, settings toggled). After every kill the files must be whole: data.json is
// byte for byte one of the documents served, the settings database passes SQLite's integrity
// check, and after the restart no temporary file of the replace is left and every key the
// game reported before the kill is still stored.
//
// Some trials are played on a full disk (the failing-writes library, preloaded into every game,
// fails the data folder's writes with ENOSPC while a control file exists): the disk comes back
// before the kill, and what the game reported after that must be stored. In the trials that
// reach the title a second game is started on the same folder and must be refused. A second
// test starts two games on one folder at the same moment, twenty times: one is refused, and no
// key is lost.
//
// The run is set by two environment variables: VORNIK_CRASH_TRIALS (default 12, the short run
// of the test suite) and VORNIK_CRASH_SEED (default 20261223). The figures of a run are
// printed at its end.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/VornikProcess.h"
#include "support/DatabaseCheck.h"
#include "support/FailingDisk.h"
#include "support/LoopbackServer.h"
#include "support/SettingsLines.h"

namespace {

namespace fs = std::filesystem;
using e2e::VornikProcess;
using vornik::test::integrityOf;
using vornik::test::parseSettings;
using vornik::test::Settings;

constexpr const char* kDocumentPath = "/quilo/vornik_demo.json";

int fromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::atoi(text) : fallback;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The document with every riddle's answer covering its whole picture, so that the random
/// player's taps on the illustration clear sections and stages.
std::string answeredAnywhere(const std::string& document) {
    const std::string centred =
        std::regex_replace(document, std::regex(R"re("answer_([xy])": *-?[0-9]+)re"), R"re("answer_$1": 0)re");
    return std::regex_replace(centred, std::regex(R"re("answer_([wh])": *[0-9]+)re"), R"re("answer_$1": 100000)re");
}

/// How many temporaries of the content file's replace are in the folder.
int temporariesIn(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind("data.json.", 0) == 0) ++count;
    }
    return count;
}

/// The centres of what a player taps in a dump: the game's and the host overlay's buttons,
/// and the illustration.
std::vector<std::pair<float, float>> buttonCentres(const std::string& dump) {
    std::vector<std::pair<float, float>> centres;
    std::istringstream lines(dump);
    for (std::string line; std::getline(lines, line);) {
        const auto start = line.find_first_not_of(' ');
        if (start == std::string::npos || line.find(" visible=1") == std::string::npos) continue;
        const std::string className = line.substr(start, line.find(' ', start) - start);
        float x = 0, y = 0, w = 0, h = 0;
        const auto boxAt = line.find(" box=");
        const bool target = className == "Button" || className == "HostButton" || className == "QuiloScrollView";
        if (target && boxAt != std::string::npos &&
            std::sscanf(line.c_str() + boxAt, " box=%f,%f,%f,%f", &x, &y, &w, &h) == 4) {
            centres.emplace_back(x + w / 2, y + h / 2);
        }
    }
    return centres;
}

struct Figures {
    int trials = 0;
    int killedStarting = 0;
    int killedPlaying = 0;
    int endedByThemselves = 0;
    int killedReplacing = 0;  ///< kills that left a temporary of the content file's replace
    int lostKeys = 0;
    int tornDocuments = 0;
    int damagedDatabases = 0;
    int leftTemporaries = 0;
    int setAside = 0;          ///< databases or logs set aside after a kill (never expected)
    int onFullDisk = 0;        ///< trials whose moves were played on a full disk
    int secondsRefused = 0;    ///< second games on the folder refused with status 2
    int secondsNotRefused = 0; ///< second games that were not
};

class CrashTrialTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        dir_ = fs::temp_directory_path() / ("vornik-crash-" + std::to_string(device()));
        fs::create_directories(dataDir());
        // Two versions of the document, told apart by their share link and padded so that
        // their replace takes long enough to be hit now and then.
        const std::string demo =
            answeredAnywhere(readFile(fs::path(e2e::assetsDir()) / "remote" / "quilo" / "vornik_demo.json"));
        ASSERT_FALSE(demo.empty());
        std::string other = demo;
        const std::string link = "https://example.com/vornik\"";
        const auto at = other.find(link);
        ASSERT_NE(at, std::string::npos);
        other.replace(at, link.size(), "https://example.com/vornik/again\"");
        versions_ = {demo + std::string(512 * 1024, '\n'), other + std::string(2 * 1024 * 1024, ' ')};
        // Every game runs with the failing-writes library; it fails nothing until diskFull() is called.
        failingDisk_.emplace(VORNIK_FAILING_WRITES,
                             vornik::test::FailingDisk::Settings{.folder = dataDir().string(),
                                                                 .control = (dir_ / "disk-full").string()});
    }

    void TearDown() override {
        failingDisk_.reset();
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    void diskFull() { std::ofstream{dir_ / "disk-full"}; }
    void diskBack() { fs::remove(dir_ / "disk-full"); }

    /// A second game on the folder of a running one must be refused with status 2.
    void startASecondGame() {
        VornikProcess second(launchArguments());
        if (second.finish(30) == 2 && second.errors().find("is in use by another game") != std::string::npos) {
            ++figures_.secondsRefused;
        } else {
            ++figures_.secondsNotRefused;
            ADD_FAILURE() << "trial " << figures_.trials << ": a second game on the folder was not refused: " << second.errors();
        }
    }

    fs::path dataDir() const { return dir_ / "data"; }

    std::vector<std::string> launchArguments() const {
        return {"--headless", "--assets", e2e::assetsDir(), "--data-dir", dataDir().string(), "--config-url",
                server_.baseUrl() + "/", "--lang", "jp"};
    }

    std::unique_ptr<VornikProcess> launch() { return std::make_unique<VornikProcess>(launchArguments()); }

    /// One random player's move: a tap on one of the visible buttons (or the middle of the
    /// screen, which turns story pages), then a little game time. False once the game is gone.
    bool randomMove(VornikProcess& game) {
        bool ok = false;
        const std::string dump = game.send("dump", &ok);
        if (!ok) return false;
        std::vector<std::pair<float, float>> targets = buttonCentres(dump);
        targets.emplace_back(320.0f, 568.0f);
        const auto [x, y] = targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(random_)];
        game.send("tap " + std::to_string(x) + " " + std::to_string(y), &ok);
        if (!ok) return false;
        game.send("wait " + std::to_string(std::uniform_real_distribution<float>(0.1f, 1.5f)(random_)), &ok);
        return ok;
    }

    /// Reads `settings` into reported_; false once the game is gone.
    bool report(VornikProcess& game) {
        bool ok = false;
        const std::string lines = game.send("settings", &ok);
        if (ok) reported_ = parseSettings(lines);
        return ok;
    }

    /// After a start that reached the title: nothing of an interrupted replace is left, and
    /// every key reported before the last kill is still stored.
    void checkRestart(VornikProcess& game) {
        // A killed game's own log and database are always used again, never set aside.
        for (const auto& entry : fs::directory_iterator(dataDir())) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("settings.sqlite.")) {
                ++figures_.setAside;
                ADD_FAILURE() << "trial " << figures_.trials << ": " << name << " was set aside after a kill";
                fs::remove(entry.path());
            }
        }
        if (const int left = temporariesIn(dataDir()); left > 0) {
            figures_.leftTemporaries += left;
            ADD_FAILURE() << "trial " << figures_.trials << ": " << left << " temporaries of data.json left after a restart";
        }
        const Settings before = reported_;
        ASSERT_TRUE(report(game)) << game.errors();
        for (const auto& [key, value] : before) {
            if (reported_.count(key) == 0) {
                ++figures_.lostKeys;
                ADD_FAILURE() << "trial " << figures_.trials << ": " << key << "=" << value << " was lost";
            }
        }
    }

    /// After a kill: the content file is one of the documents served, the database is whole.
    void checkFiles() {
        if (temporariesIn(dataDir()) > 0) ++figures_.killedReplacing;
        const fs::path document = dataDir() / "data.json";
        if (fs::exists(document)) {
            const std::string text = readFile(document);
            if (served_.count(text) == 0) {
                ++figures_.tornDocuments;
                ADD_FAILURE() << "trial " << figures_.trials << ": data.json (" << text.size()
                              << " bytes) is none of the documents served";
            }
        } else if (reachedTitle_) {
            ++figures_.tornDocuments;
            ADD_FAILURE() << "trial " << figures_.trials << ": data.json is gone";
        }
        const fs::path database = dataDir() / "settings.sqlite";
        if (fs::exists(database)) {
            const std::string verdict = integrityOf(database);
            if (verdict != "ok") {
                ++figures_.damagedDatabases;
                ADD_FAILURE() << "trial " << figures_.trials << ": settings database: " << verdict;
            }
        }
    }

    /// Kills a starting game: at a random time of its first 0.4 s, or (every other time) just
    /// after the replace of the content file has begun, which takes a few milliseconds.
    void killWhileStarting(VornikProcess& game) {
        if (std::uniform_int_distribution<int>(0, 1)(random_) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 400)(random_)));
        } else {
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (temporariesIn(dataDir()) == 0 && std::chrono::steady_clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random_)));
        }
        game.kill();
        ++figures_.killedStarting;
    }

    /// One start: killed while starting, or played for a while and killed among its moves.
    void runTrial() {
        const std::string& version = versions_[figures_.trials % versions_.size()];
        server_.serve(kDocumentPath, version);
        served_.insert(version);
        std::unique_ptr<VornikProcess> game = launch();
        ASSERT_TRUE(game->started());

        if (std::uniform_int_distribution<int>(0, 2)(random_) == 0) {
            game->post("until scene Top 30");
            killWhileStarting(*game);
            return;
        }
        bool ok = false;
        game->send("until scene Top 30", &ok);
        ASSERT_TRUE(ok) << game->errors();
        reachedTitle_ = true;
        checkRestart(*game);
        startASecondGame();
        const bool fullDisk = std::uniform_int_distribution<int>(0, 2)(random_) == 0;
        if (fullDisk) {
            diskFull();
            ++figures_.onFullDisk;
        }
        // Keys reported on a full disk are in memory only: those the check holds the game to
        // are the ones reported once the disk is back and a frame has run.
        const Settings stored = reported_;
        const int moves = std::uniform_int_distribution<int>(0, 40)(random_);
        for (int move = 0; move < moves; ++move) {
            if (!randomMove(*game) || !report(*game)) {
                if (fullDisk) reported_ = stored;
                diskBack();
                game->finish(5);
                ++figures_.endedByThemselves;
                return;
            }
        }
        if (fullDisk) {
            diskBack();
            bool ok = false;
            game->send("wait 0.05", &ok);
            if (!ok || !report(*game)) reported_ = stored;
        }
        // The kill comes while the next move is on its way.
        game->post("tap 320 568");
        game->post("wait 1");
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random_)));
        game->kill();
        ++figures_.killedPlaying;
    }

    fs::path dir_;
    vornik::test::LoopbackServer server_;
    std::vector<std::string> versions_;
    std::set<std::string> served_;
    std::mt19937 random_{static_cast<unsigned>(fromEnvironment("VORNIK_CRASH_SEED", 20261223))};
    Settings reported_;
    bool reachedTitle_ = false;
    Figures figures_;
    std::optional<vornik::test::FailingDisk> failingDisk_;
};

TEST_F(CrashTrialTest, KilledAtRandomPointsTheGameLosesNoStoredKeyAndTearsNoFile) {
    const int trials = fromEnvironment("VORNIK_CRASH_TRIALS", 12);
    const auto start = std::chrono::steady_clock::now();
    while (figures_.trials < trials && !HasFatalFailure()) {
        runTrial();
        checkFiles();
        ++figures_.trials;
    }
    // The last restart, to look for what the last kill may have left.
    std::unique_ptr<VornikProcess> game = launch();
    bool ok = false;
    game->send("until scene Top 30", &ok);
    ASSERT_TRUE(ok) << game->errors();
    checkRestart(*game);
    EXPECT_GT(reported_.size(), 2u) << "the random player stored next to nothing";

    const double minutes = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60.0;
    std::cout << "crash trials: " << figures_.trials << " (killed starting " << figures_.killedStarting
              << ", killed playing " << figures_.killedPlaying << ", ended by themselves "
              << figures_.endedByThemselves << ", during the content file's replace " << figures_.killedReplacing << ") in " << minutes << " min; lost keys " << figures_.lostKeys
              << ", torn documents " << figures_.tornDocuments << ", damaged databases "
              << figures_.damagedDatabases << ", temporaries left " << figures_.leftTemporaries << ", set aside " << figures_.setAside << "; keys stored "
              << reported_.size() << "; on a full disk " << figures_.onFullDisk << ", second games refused "
              << figures_.secondsRefused << " of " << figures_.secondsRefused + figures_.secondsNotRefused << std::endl;
}

// Two games started on one folder at the same moment: one plays, the other is refused; over
// twenty pairs no key the playing ones reported is lost.
TEST_F(CrashTrialTest, TwoGamesStartedTogetherOnOneFolderLoseNoKey) {
    server_.serve(kDocumentPath, versions_[0]);
    served_.insert(versions_[0]);
    int refused = 0;
    int played = 0;
    for (int pair = 0; pair < 20 && !HasFatalFailure(); ++pair) {
        std::unique_ptr<VornikProcess> games[2] = {launch(), launch()};
        bool answered[2] = {false, false};
        for (int i = 0; i < 2; ++i) games[i]->send("until scene Top 30", &answered[i]);
        ASSERT_NE(answered[0], answered[1]) << "pair " << pair << ": exactly one game plays; " << games[0]->errors()
                                            << games[1]->errors();
        VornikProcess& player = *games[answered[0] ? 0 : 1];
        VornikProcess& other = *games[answered[0] ? 1 : 0];
        EXPECT_EQ(other.finish(), 2) << other.errors();
        ++refused;
        checkRestart(player);
        for (int move = 0; move < 8 && randomMove(player) && report(player); ++move) {
        }
        player.finish();
        ++played;
        ++figures_.trials;
    }
    std::unique_ptr<VornikProcess> game = launch();
    bool ok = false;
    game->send("until scene Top 30", &ok);
    ASSERT_TRUE(ok) << game->errors();
    checkRestart(*game);
    std::cout << "paired starts: " << played << " played, " << refused << " refused; lost keys " << figures_.lostKeys
              << "; keys stored " << reported_.size() << std::endl;
}

}  // namespace
