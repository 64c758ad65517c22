// The vornik command line and script contract that tools and tests rely on.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "e2e/E2eFixture.h"

namespace e2e {
namespace {

using ContractTest = E2eTest;

/// Sets (or, given nullptr, unsets) an environment variable for the test's lifetime; the
/// child processes it starts inherit it.
class ScopedEnv {
public:
    // Stores the old value first and only then changes the variable, so the destructor can undo
    // it. The name is kept as a bare pointer, so it must outlive the object; the tests here pass
    // string literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // getenv returns a pointer into the environment, which the setenv or unsetenv below may
        // invalidate, so the text is copied into a string before anything changes.
        if (const char* old = std::getenv(name)) old_ = old;
        // The last argument of setenv asks it to overwrite; with 0 a variable that is already set
        // would keep its old value and the test would run under the developer's own environment.
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty optional means the variable did not exist before, so it is removed again rather
    // than left behind as an empty one. Several objects in one scope are undone in reverse order
    // of declaration.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    // A copy would restore the variable a second time, at a moment when another test may already
    // have set it anew.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    // Tells a variable that was unset (no value) from one that was set to an empty text.
    std::optional<std::string> old_;
};

TEST_F(ContractTest, RefusesAnOptionThatCannotBeUsedBeforeStarting) {
    const std::string data = (dir_ / "data").string();
    const std::string aFile = (dir_ / "a-file").string();
    // An ordinary file that the cases put where a folder is needed: as the save folder, as the
    // parent of one, and as the parent of the host log.
    std::ofstream(aFile) << "not a folder";
    // A headless run on the demo, with the options under test in place of the usable ones.
    auto with = [&](std::vector<std::string> args) {
        // Fills in only what a case leaves out, so the option under test appears once, with the
        // case's value. For example {"--lang", "xx"} becomes --headless --lang xx --assets DIR
        // --data-dir DIR --script -, and the language is the one thing left to refuse.
        for (const auto& [option, usable] : {std::pair<std::string, std::string>{"--assets", assetsDir()},
                                             {"--data-dir", data}, {"--script", "-"}}) {
            if (std::find(args.begin(), args.end(), option) == args.end()) args.insert(args.end(), {option, usable});
        }
        args.insert(args.begin(), "--headless");
        return args;
    };
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Each message is searched for as a part of the error text, so a case may give just the
    // telling piece. The first four cases go without with(): the fourth needs --script to be
    // missing, and with() would add it and hide the refusal.
    const Case cases[] = {
        {{"--no-such-option"}, "vornik: The following argument was not expected: --no-such-option"},
        {{"--video-ready", "maybe"}, "vornik: --video-ready: maybe not in {yes,no}"},
        {{"--ads", "sometimes"}, "vornik: --ads: sometimes not in {shown,hidden}"},
        {{"--headless", "--data-dir", data}, "vornik: --headless needs --script FILE"},
        {with({"--assets", "/nonexistent"}), "vornik: --assets /nonexistent: no such folder"},
        {with({"--assets", VORNIK_SOURCE_DIR "/assets/demo"}), "holds no staged assets"},
        {with({"--lang", "xx"}), "vornik: --lang 'xx': no strings file for this language; there are en, jp"},
        {with({"--data-dir", ""}), "vornik: --data-dir '': is empty"},
        {with({"--data-dir", aFile}), "vornik: --data-dir '" + aFile + "': is a file, not a folder"},
        {with({"--data-dir", aFile + "/save"}), "vornik: --data-dir '" + aFile + "/save': cannot be created"},
        {with({"--script", dir_.string()}), "vornik: --script " + dir_.string() + ": is not a readable file"},
        {with({"--script", (dir_ / "none.vks").string()}), "is not a readable file"},
        {with({"--host-log", dir_.string()}), "vornik: --host-log " + dir_.string() + ": is a folder"},
        {with({"--host-log", aFile + "/log.jsonl"}), "cannot be opened for writing"},
        {with({"--config-url", "ftp://example.com/"}), "vornik: --config-url ftp://example.com/: is not an http://"},
        {with({"--document", dir_.string()}), "vornik: --document " + dir_.string() + ": is a folder"},
        {with({"--document", (dir_ / "none.json").string()}), "is not a readable file"},
        {with({"--document", aFile, "--config-url", "http://127.0.0.1:9/"}), "--document and --config-url both name"},
        {with({"--watch", "--config-url", "http://127.0.0.1:9/"}), "vornik: --watch reads the document from a file"},
    };
    for (const Case& c : cases) {
        VornikProcess vornik(c.args, false);
        // Stops the test here when the program did not start at all, since its exit status and
        // messages would then say nothing about the option.
        ASSERT_TRUE(vornik.started());
        EXPECT_EQ(vornik.finish(), 2) << c.message;
        EXPECT_NE(vornik.errors().find(c.message), std::string::npos) << vornik.errors();
        // One newline means one line of output: a refusal followed by a usage text or a second
        // complaint fails here even when the expected message is present.
        EXPECT_EQ(std::count(vornik.errors().begin(), vornik.errors().end(), '\n'), 1) << vornik.errors();
    }
    // Nothing was written where the refusal stopped the start.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data" / "settings.sqlite"));
}

TEST_F(ContractTest, WithoutADisplayOnlyAScriptCanPlay) {
    // Both variables have to go, because either an X11 or a Wayland display would be enough to
    // open a window. They come back when the test ends.
    ScopedEnv noX("DISPLAY", nullptr);
    ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    VornikProcess vornik({"--data-dir", (dir_ / "data").string()}, false);
    EXPECT_EQ(vornik.finish(), 2);
    EXPECT_NE(vornik.errors().find("vornik: no display"), std::string::npos) << vornik.errors();
    EXPECT_NE(vornik.errors().find("--headless --script FILE"), std::string::npos) << vornik.errors();
}

TEST_F(ContractTest, AnUnusableDisplayIsRefusedRatherThanPlayedInvisibly) {
    ScopedEnv badX("DISPLAY", ":9999.0");
    ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    // SDL takes its video driver from this variable. A value such as "dummy" inherited from the
    // test machine would let SDL start without touching the bad display, and there would be
    // nothing to refuse.
    ScopedEnv noDriver("SDL_VIDEODRIVER", nullptr);
    VornikProcess vornik({"--data-dir", (dir_ / "data").string()}, false);
    EXPECT_EQ(vornik.finish(), 2);
    EXPECT_NE(vornik.errors().find("vornik: cannot open the display ':9999.0'"), std::string::npos) << vornik.errors();
}

TEST_F(ContractTest, JaIsTakenAsJapaneseAndTheLocaleGivesTheDefault) {
    struct Case {
        std::vector<std::string> args;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* startImage;
    };
    // The title's start button is drawn from the language's image folder.
    const char* japanese = "image=\"image/top/btn_start.png\"";
    const char* english = "image=\"image_en/top/btn_start.png\"";
    // The option wins over every variable, then LC_ALL, LC_MESSAGES and LANG are asked in that
    // order. In the third row LC_ALL says ja_JP while the other two say en_GB, and the title is
    // Japanese. A locale in another language, de_DE, ends in English just as no locale at all
    // does. A nullptr unsets the variable, so the machine's own locale cannot leak into a row.
    const Case cases[] = {
        {{"--lang", "ja"}, nullptr, nullptr, "en_GB.UTF-8", japanese},
        {{"--lang", "en"}, "ja_JP.UTF-8", nullptr, nullptr, english},
        {{}, "ja_JP.UTF-8", "en_GB.UTF-8", "en_GB.UTF-8", japanese},
        {{}, nullptr, "ja_JP.UTF-8", "en_GB.UTF-8", japanese},
        {{}, nullptr, nullptr, "ja_JP.UTF-8", japanese},
        {{}, "en_US.UTF-8", nullptr, "ja_JP.UTF-8", english},
        {{}, nullptr, nullptr, "de_DE.UTF-8", english},
        {{}, nullptr, nullptr, nullptr, english},
    };
    for (const Case& c : cases) {
        // The three variables must be set before the process is created below, since a child gets
        // its environment when it starts. They are restored at the end of each round, so no row
        // sees the values of the one before.
        ScopedEnv lcAll("LC_ALL", c.lcAll);
        ScopedEnv lcMessages("LC_MESSAGES", c.lcMessages);
        ScopedEnv lang("LANG", c.lang);
        std::vector<std::string> args{"--headless", "--assets", assetsDir(), "--data-dir", (dir_ / "data").string(),
                                      "--config-url", server_->baseUrl() + "/"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        vornik_ = std::make_unique<VornikProcess>(args);
        // The start button belongs to the title, so the dump is taken only once that scene is up.
        run("until scene Top 20");
        EXPECT_NE(run("dump").find(c.startImage), std::string::npos)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
        run("quit");
        EXPECT_EQ(vornik_->finish(), 0);
    }
}

// LANGUAGE names languages in order of preference, before the locale, as gettext reads it;
// a C locale leaves it out.
TEST_F(ContractTest, LanguageComesBeforeTheLocaleUnlessTheLocaleIsC) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* startImage;
    };
    const char* japanese = "image=\"image/top/btn_start.png\"";
    const char* english = "image=\"image_en/top/btn_start.png\"";
    // The first listed language that has strings wins: in "fr:ja_JP:en" there are none for fr, so
    // ja_JP is taken and en is not reached. In "en_GB:ja" English comes first and beats the
    // Japanese locale. With LC_ALL=C the list is not consulted and the title is English.
    const Case cases[] = {
        {"ja", "en_US.UTF-8", japanese},
        {"fr:ja_JP:en", "en_US.UTF-8", japanese},
        {"en_GB:ja", "ja_JP.UTF-8", english},
        {"ja", "C", english},
        {"", "ja_JP.UTF-8", japanese},
    };
    for (const Case& c : cases) {
        ScopedEnv language("LANGUAGE", c.language);
        // LC_ALL outranks LC_MESSAGES and LANG, so those two need no clearing here.
        ScopedEnv lcAll("LC_ALL", c.lcAll);
        vornik_ = std::make_unique<VornikProcess>(std::vector<std::string>{
            "--headless", "--assets", assetsDir(), "--data-dir", (dir_ / "data").string(), "--config-url",
            server_->baseUrl() + "/"});
        run("until scene Top 20");
        EXPECT_NE(run("dump").find(c.startImage), std::string::npos) << c.language << " / " << c.lcAll;
        run("quit");
        EXPECT_EQ(vornik_->finish(), 0);
    }
}

// The save goes where the XDG rules put it: a relative XDG_DATA_HOME is ignored, and with no
// home either there is nowhere to keep it, which is said before anything starts.
TEST_F(ContractTest, TheSaveFollowsTheXdgRules) {
    const std::string home = (dir_ / "home").string();
    {
        // The inner block limits these overrides to the first run. No --data-dir is passed in
        // either run, as it would name the save folder outright and the variables would not
        // matter.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/share");
        ScopedEnv homeVar("HOME", home.c_str());
        VornikProcess vornik({"--headless", "--assets", assetsDir(), "--config-url", server_->baseUrl() + "/"});
        // The results of these commands are not looked at one by one: a command that fails ends
        // the run with status 3, which the finish() check below would catch.
        vornik.send("until scene Top 20");
        vornik.send("quit");
        EXPECT_EQ(vornik.finish(), 0);
        EXPECT_TRUE(std::filesystem::exists(dir_ / "home/.local/share/vornik/settings.sqlite"));
    }
    ScopedEnv xdg("XDG_DATA_HOME", "relative/share");
    // With HOME gone as well, the relative XDG path has no fallback left, and the start is refused
    // with status 2.
    ScopedEnv noHome("HOME", nullptr);
    VornikProcess vornik({"--headless", "--assets", assetsDir(), "--script", "-"}, false);
    EXPECT_EQ(vornik.finish(), 2);
    EXPECT_NE(vornik.errors().find("vornik: no save folder: HOME is unset and XDG_DATA_HOME is not an absolute path"),
              std::string::npos)
        << vornik.errors();
}

TEST_F(ContractTest, QuietLogsNothingAndVerboseLogsTheDetails) {
    // A server that cannot be reached makes the usual log say so.
    const auto logOf = [this](const char* level) {
        std::vector<std::string> args{"--headless", "--assets", assetsDir(), "--data-dir", (dir_ / "data").string(),
                                      "--config-url", "http://127.0.0.1:1/"};
        // The usual log is asked for with an empty level, which must not reach the command line as
        // an argument of its own.
        if (*level != '\0') args.push_back(level);
        VornikProcess vornik(args);
        vornik.send("until scene Top 20");
        vornik.send("quit");
        // An unreachable server is logged but is no failure: the title still comes up and the run
        // ends with 0 at each level.
        EXPECT_EQ(vornik.finish(), 0) << level;
        return vornik.errors();
    };
    const std::string usual = logOf("");
    EXPECT_NE(usual.find("remote configuration not loaded"), std::string::npos) << usual;
    EXPECT_EQ(usual.find("vornik: headless, assets "), std::string::npos) << usual;
    // The server is just as unreachable in this run, so an empty log shows that the message was
    // held back, not that there was nothing to report.
    EXPECT_EQ(logOf("--quiet"), "");
    const std::string verbose = logOf("--verbose");
    EXPECT_NE(verbose.find("remote configuration not loaded"), std::string::npos) << verbose;
    EXPECT_NE(verbose.find("vornik: headless, assets "), std::string::npos) << verbose;
    // The two options contradict each other, so giving both is refused like any other unusable
    // option.
    VornikProcess both({"--quiet", "--verbose"}, false);
    EXPECT_EQ(both.finish(), 2);
}

TEST_F(ContractTest, HelpShowsTheDefaultsAndEveryExitStatus) {
    VornikProcess help({"--help"}, false);
    const std::string text = help.readRest();
    EXPECT_EQ(help.finish(), 0);
    // Each text is looked for on its own, so their order is free. The spaces around the status
    // digits and Escape match them as table entries, not as a digit or word inside a sentence. For
    // the folders only the "=" is checked, as their default depends on the machine.
    for (const char* expected : {"--assets DIR=", "--data-dir DIR=", "--video-ready TEXT:{yes,no}=yes",
                                 "--ads TEXT:{shown,hidden}=shown", "Exit status:", "  0  ", "  1  ", "  2  ", "  3  ",
                                 "--fullscreen", "--window WxH", "--verbose", "--quiet", "Keys:", "  Escape  ",
                                 "Ctrl+Q", "key NAME", "wheel X Y DY"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    }
}

TEST_F(ContractTest, FailingCommandExitsWithThreeAndNamesItsLine) {
    VornikProcess& vornik = launch();
    run("wait 0.1");
    // Starts as true so that the check below passes only if send() really reports the failure.
    bool ok = true;
    vornik.send("until scene NoSuchScene 0.5", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(vornik.finish(), 3);
    // The wait above is the first line of the script and the failing until the second, hence
    // "<stdin>:2"; another command sent before it would shift the number.
    EXPECT_NE(vornik.errors().find("<stdin>:2: 'NoSuchScene' did not appear within 0.5 s"), std::string::npos)
        << vornik.errors();
}

TEST_F(ContractTest, ReachesTheTitleAndAnswersDumpShotAndSettings) {
    launch();
    run("until scene Top 20");

    const std::string dump = run("dump");
    // rfind with position 0 can match only at the very start, so this tests that the dump begins
    // with the scene's line.
    EXPECT_EQ(dump.rfind("Scene box=0,0,640,1136 visible=1\n", 0), 0u) << dump;
    // The newline and the two spaces belong to the check: they place Top one level below the scene
    // in the tree.
    EXPECT_NE(dump.find("\n  Top box=0,0,640,1136 visible=1 name=\"main_layer\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("image=\"image/top/btn_start.png\""), std::string::npos) << dump;
    EXPECT_EQ(dump.substr(dump.size() - 4), "end\n");

    const auto shotPath = dir_ / "shots" / "title.png";
    std::filesystem::create_directories(shotPath.parent_path());
    run("shot " + shotPath.string());
    const Picture shot = readPicture(shotPath.string());
    // An assertion rather than an expectation, because the picture is dereferenced from here on.
    ASSERT_TRUE(shot) << shotPath;
    EXPECT_EQ(shot->w, 640);
    EXPECT_EQ(shot->h, 1136);
    // The shot shows the title's background and its start button where the dump puts them.
    for (const char* name : {"top/bg.png", "top/btn_start.png"}) {
        // The dump names the image file actually used and its box, so both the picture to compare
        // and the place to look for it come from the dump. Exactly one match is required, as only
        // the first is compared.
        const std::vector<DrawnPicture> drawn = visiblePictures(dump, name);
        ASSERT_EQ(drawn.size(), 1u) << name;
        const Picture picture = readPicture(assetsDir() + "/" + drawn[0].image);
        ASSERT_TRUE(picture) << drawn[0].image;
        // The share need not be complete, since other nodes such as the start button are drawn
        // over the background.
        EXPECT_GT(shownShare(*shot, *picture, drawn[0].box), 0.8) << name;
    }

    const std::string settings = run("settings");
    // The newline at the end pins the whole value: without it, "StageStatus1-1=1" below would also
    // match a value of 10.
    EXPECT_NE(settings.find("FirstBoot=false\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("StageStatus1-1=1\n"), std::string::npos) << settings;

    run("quit");
    EXPECT_EQ(vornik_->finish(), 0);
    // The document was fetched from the loopback server and saved as the content file.
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data" / "data.json"));
    EXPECT_EQ(screens().front(), "トップ");
}

}  // namespace
}  // namespace e2e
