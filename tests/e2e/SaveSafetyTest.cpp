// The player's save against what disks, files and other processes do to it: a full disk, a
// failing disk, an unreadable save, a second game on the same folder, stop signals and host
// logs on pipes.

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "e2e/PlayDriver.h"
#include "support/FailingDisk.h"
#include "support/SettingsLines.h"

namespace e2e {
namespace {

using vornik::test::parseSettings;
using vornik::test::Settings;
constexpr float kApple[] = {227, 921};

/// A tmpfs of the given size mounted over a folder while it lives; not mounted where the
/// system does not allow it.
class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& folder, const std::string& size) : folder_(folder) {
        mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }

    /// Takes every free byte with a file; returns its path.
    std::filesystem::path fill() const {
        const std::filesystem::path filler = folder_ / "filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, block.data(), 1) > 0) {
        }
        ::close(fd);
        return filler;
    }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

class SaveSafetyTest : public PlayDriverTest {
protected:
    Settings reported() { return parseSettings(run("settings")); }

    /// From the title through the first story to the first riddle, and its clear: the keys a
    /// first play writes.
    void playFirstRiddle(const std::string& expectedNotice) {
        run("wait 0.6");
        run("tap 320 315");
        // The notice shows for a few seconds after the first save that fails.
        bool shown = false;
        const auto look = [&] {
            const std::string tree = dump();
            shown = shown || (tree.find("name=\"notice\"") != std::string::npos && tree.find(expectedNotice) != std::string::npos);
        };
        run("until scene TextScene");
        for (int i = 0; i < 60 && mainClass() != "Play"; ++i) {
            look();
            run("tap 320 568");
            run("wait 0.6");
        }
        look();
        EXPECT_EQ(shown, !expectedNotice.empty()) << "the notice on screen";
        ASSERT_EQ(mainClass(), "Play");
        run("wait 1");
        readOverlay();
        closeQuestion();
        ASSERT_TRUE(answerAt("stage_02.png", kApple[0], kApple[1]));
    }

    /// Plays on a disk that refuses writes (made full, or failing) until `diskBack` gives the
    /// space back; every key the game reported must be there after a restart. Returns the
    /// number of keys kept of those reported.
    std::pair<size_t, size_t> playWhileTheDiskFails(const std::function<void()>& diskFails,
                                                    const std::function<void()>& diskBack,
                                                    const std::string& expectedNotice) {
        serveDemo();
        launch();
        run("until scene Top 20");
        diskFails();
        playFirstRiddle(expectedNotice);
        const Settings before = reported();
        EXPECT_GT(before.size(), 4u);
        EXPECT_EQ(before.at("StageStatus2-1"), "2");
        if (!expectedNotice.empty()) {
            const std::string& errors = vornik_->errors();
            EXPECT_NE(errors.find(expectedNotice), std::string::npos) << errors;
            EXPECT_EQ(errors.find(expectedNotice), errors.rfind(expectedNotice)) << "told once";
        }
        diskBack();
        run("wait 0.1");
        EXPECT_EQ(vornik_->finish(), 0);
        vornik_.reset();

        launch();
        run("until scene Top 20");
        const Settings after = reported();
        size_t kept = 0;
        for (const auto& [key, value] : before) {
            const auto it = after.find(key);
            if (it != after.end() && it->second == value) {
                ++kept;
            } else {
                ADD_FAILURE() << key << "=" << value << " was lost";
            }
        }
        return {kept, before.size()};
    }
};

// A small disk that fills up while the player plays: the saves wait in memory, the player is
// told once, and once there is room again every key is saved.
TEST_F(SaveSafetyTest, OnAFullDiskEveryKeyIsSavedOnceThereIsRoom) {
    for (const char* size : {"1m", "128k"}) {
        SCOPED_TRACE(size);
        SmallDisk disk(dir_ / "data", size);
        if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (needs root); the failing-writes test covers this";
        std::filesystem::path filler;
        const auto [kept, played] = playWhileTheDiskFails([&] { filler = disk.fill(); },
                                                          [&] { std::filesystem::remove(filler); }, "The disk is full");
        std::cout << "full " << size << " tmpfs: " << kept << " of " << played << " keys kept after a restart\n";
        EXPECT_EQ(vornik_->errors().find("could not be read"), std::string::npos);
        vornik_->finish();
        vornik_.reset();
    }
}

// The same on a disk that fails every second write with EIO, made so by the failing-writes
// library preloaded into the game: nothing is lost once writes succeed again.
TEST_F(SaveSafetyTest, OnAFailingDiskEveryKeyIsSavedOnceWritesSucceedAgain) {
    const std::string control = (dir_ / "failing").string();
    const vornik::test::FailingDisk failing(VORNIK_FAILING_WRITES, {.folder = (dir_ / "data").string(),
                                                                     .control = control,
                                                                     .error = "EIO",
                                                                     .every = 2});
    const auto [kept, played] = playWhileTheDiskFails([&] { std::ofstream{control}; },
                                                      [&] { std::filesystem::remove(control); }, "");
    std::cout << "failing disk (every 2nd write EIO): " << kept << " of " << played << " keys kept after a restart\n";
}

// An unreadable save is set aside and the game starts a new one, saying so on screen.
TEST_F(SaveSafetyTest, AnUnreadableSaveIsSetAsideAndThePlayerIsToldOnScreen) {
    std::ofstream(dir_ / "data" / "settings.sqlite", std::ios::binary) << std::string(8192, '\x5a');
    launch();
    run("wait 0.2");
    const std::string shown = dump();
    EXPECT_NE(shown.find("name=\"notice\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("could not be read"), std::string::npos) << shown;
    ASSERT_TRUE(vornik_->send("shot " + (dir_ / "notice.png").string()).empty());
    EXPECT_GT(std::filesystem::file_size(dir_ / "notice.png"), 0u);
    run("until scene Top 20");
    EXPECT_EQ(setting("FirstBoot"), "false");
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data")) {
        if (entry.path().filename().string().starts_with("settings.sqlite.unreadable-")) ++aside;
    }
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(vornik_->finish(), 0);
    vornik_.reset();
    launch();
    run("wait 0.2");
    EXPECT_EQ(dump().find("name=\"notice\""), std::string::npos) << "told once";
}

// A second game on the folder of a running one is refused, naming the first; once the first
// is killed its lock is taken over.
TEST_F(SaveSafetyTest, ASecondGameOnTheSameFolderIsRefusedUntilTheFirstIsGone) {
    launch();
    run("until scene Top 20");
    const std::vector<std::string> args{"--headless", "--assets", assetsDir(), "--data-dir", (dir_ / "data").string(),
                                        "--config-url", configUrl_};
    // What a replace of the running game leaves while it writes: the second game's clean-up
    // must not take it from under it.
    const std::filesystem::path inFlight = dir_ / "data" / "data.json.Ab12Cd";
    std::ofstream(inFlight) << "{";
    VornikProcess second(args);
    EXPECT_EQ(second.finish(), 2);
    EXPECT_TRUE(std::filesystem::exists(inFlight));
    EXPECT_NE(second.errors().find("is in use by another game (process " + std::to_string(vornik_->pid()) + ")"),
              std::string::npos)
        << second.errors();
    EXPECT_EQ(std::count(second.errors().begin(), second.errors().end(), '\n'), 1) << second.errors();

    vornik_->kill();
    VornikProcess third(args);
    bool ok = false;
    third.send("until scene Top 20", &ok);
    EXPECT_TRUE(ok) << third.errors();
    EXPECT_EQ(third.finish(), 0);
}

// SIGTERM, SIGINT and SIGHUP end a headless game as its end would: exit status 128 + n, the
// saves committed and the log folded in, the host log whole.
TEST_F(SaveSafetyTest, StopSignalsEndTheGameCleanly) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        launch();
        run("until scene Top 20");
        if (signal != SIGINT) vornik_->post("wait 3600");  // SIGINT comes while the game waits for a line
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::kill(vornik_->pid(), signal);
        EXPECT_EQ(vornik_->finish(10), 128 + signal) << vornik_->errors();
        EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "settings.sqlite-wal")) << "closed cleanly";
        const std::vector<std::string> lines = hostLog();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().back(), '}') << lines.back();
        vornik_.reset();
    }
    launch();
    run("until scene Top 20");
    EXPECT_EQ(setting("StageStatus1-1"), "1");
}

// A host log on a named pipe nobody reads is refused at once instead of holding the start; a
// reader that leaves later costs the log, not the game.
TEST_F(SaveSafetyTest, AHostLogOnAPipeNeitherHoldsNorEndsTheGame) {
    const std::string pipe = (dir_ / "host-log.pipe").string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    VornikProcess refused({"--headless", "--assets", assetsDir(), "--data-dir", (dir_ / "data").string(),
                           "--config-url", configUrl_, "--host-log", pipe});
    EXPECT_EQ(refused.finish(5), 2);
    EXPECT_NE(refused.errors().find("--host-log " + pipe + ": is a pipe with no reader"), std::string::npos)
        << refused.errors();

    const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    VornikProcess game({"--headless", "--assets", assetsDir(), "--data-dir", (dir_ / "data").string(),
                        "--config-url", configUrl_, "--host-log", pipe});
    bool ok = false;
    game.send("until scene Top 20", &ok);
    ASSERT_TRUE(ok) << game.errors();
    char buffer[4096];
    EXPECT_GT(::read(reader, buffer, sizeof buffer), 0) << "the reader got the log";
    ::close(reader);
    game.send("tap 320 315", &ok);
    game.send("wait 1", &ok);
    EXPECT_TRUE(ok) << "the game goes on without the log's reader";
    EXPECT_EQ(game.finish(), 0);
    const std::string& errors = game.errors();
    const auto first = errors.find("host log: cannot write");
    EXPECT_NE(first, std::string::npos) << errors.substr(errors.size() > 3000 ? errors.size() - 3000 : 0);
    EXPECT_EQ(errors.find("host log: cannot write", first + 1), std::string::npos) << "said once";
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// Ten playthroughs of the bundled demo on one save: the log beside the database stays within
// a few times the database while the game runs, and none is left after each exit.
TEST_F(SaveSafetyTest, TheLogStaysSmallOverTenPlaythroughs) {
    std::ifstream recorded(VORNIK_SOURCE_DIR "/scripts/playthrough.vks");
    std::ofstream script(dir_ / "playthrough.vks");
    for (std::string line; std::getline(recorded, line);) {
        if (!line.starts_with("shot ")) script << line << '\n';
    }
    script.close();
    const std::filesystem::path log = dir_ / "data" / "settings.sqlite-wal";
    uintmax_t largest = 0;
    int leftAfterExit = 0;
    for (int run = 0; run < 10; ++run) {
        VornikProcess game({"--headless", "--assets", assetsDir(), "--data-dir", (dir_ / "data").string(), "--lang",
                            "jp", "--script", (dir_ / "playthrough.vks").string()},
                           false);
        std::atomic<bool> ended{false};
        std::thread sampler([&] {
            while (!ended) {
                std::error_code missing;
                const uintmax_t size = std::filesystem::file_size(log, missing);
                if (!missing) largest = std::max(largest, size);
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
        });
        const int status = game.finish(120);
        ended = true;
        sampler.join();
        if (run == 0) {
            EXPECT_EQ(status, 0) << game.errors();
        }
        if (std::filesystem::exists(log)) ++leftAfterExit;
    }
    const uintmax_t data = std::filesystem::file_size(dir_ / "data" / "settings.sqlite");
    std::cout << "ten playthroughs: largest log " << largest << " bytes while running, database " << data
              << " bytes, logs left after an exit " << leftAfterExit << "\n";
    EXPECT_LE(largest, 128u * 1024u);
    EXPECT_EQ(leftAfterExit, 0);
}

}  // namespace
}  // namespace e2e
