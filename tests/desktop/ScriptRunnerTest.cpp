// The script language against a fake game: parsing, answers, waits and failures.

#include "desktop/ScriptRunner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

using desktop::ScriptRunner;

/// Records what the runner asks of the game; the scene "appears" after a set number of frames.
class FakeTarget : public desktop::ScriptTarget {
public:
    // The counter rises before the comparisons, so the scene changes during frame 30 and not after
    // it. With framesUntilEnd at -1 the count can't match, and the game keeps running.
    void runFrame() override {
        ++frames;
        if (frames == framesUntilTitle) scene = "Top";
        if (frames == framesUntilEnd) running = false;
    }
    bool isRunning() const override { return running; }
    void tap(float x, float y) override { calls.push_back("tap " + num(x) + " " + num(y)); }
    void drag(float x1, float y1, float x2, float y2, float s) override {
        calls.push_back("drag " + num(x1) + " " + num(y1) + " " + num(x2) + " " + num(y2) + " " + num(s));
    }
    void pinch(float x, float y, float scale) override { calls.push_back("pinch " + num(x) + " " + num(y) + " " + num(scale)); }
    // The call is recorded before the answer is given, so a refused text still shows up in calls.
    // key and hostConfirm work the same way.
    bool type(const std::string& text) override {
        calls.push_back("type " + text);
        return editing;
    }
    bool key(const std::string& name) override {
        calls.push_back("key " + name);
        return name != "Nokey";
    }
    void wheel(float x, float y, float dy) override { calls.push_back("wheel " + num(x) + " " + num(y) + " " + num(dy)); }
    std::string mainNodeClass() const override { return scene; }
    // Button is visible from the start and no other node ever is, which gives the until tests one
    // name that succeeds at once and one that must time out.
    bool hasVisibleNode(const std::string& name) const override { return name == "Button"; }
    bool hostConfirm(bool positive) override {
        calls.push_back(positive ? "confirm yes" : "confirm no");
        return confirmPending;
    }
    bool hostVideo(bool success) override {
        calls.push_back(success ? "video ok" : "video fail");
        return true;
    }
    bool shot(const std::string& file) override {
        calls.push_back("shot " + file);
        return true;
    }
    std::string dump() const override { return "Scene box=0,0,640,1136 visible=1\nend\n"; }
    std::string settings() const override { return "FirstBoot=false\n"; }

    // Streaming drops trailing zeros, so 10.0f becomes "10" and 0.2f becomes "0.2". The expected
    // calls can then be written like the script; std::to_string would give "10.000000".
    static std::string num(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    int frames = 0;
    int framesUntilTitle = 30;
    int framesUntilEnd = -1;
    bool running = true;
    bool editing = true;
    bool confirmPending = true;
    std::string scene = "Splash";
    std::vector<std::string> calls;
};

// What one run leaves behind: the exit status, the answers and the error text.
struct ScriptRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the whole script from memory. The name passed to run is what error messages put before the
// line number, hence the "tour.vks:" in the expected reasons.
ScriptRun runScript(FakeTarget& target, const std::string& script) {
    std::ostringstream out, err;
    ScriptRunner runner(target, out, err);
    std::istringstream in(script);
    const int status = runner.run(in, "tour.vks");
    return {status, out.str(), err.str()};
}

TEST(ScriptRunnerTest, AnswersEachCommandWithItsOutputThenOk) {
    FakeTarget target;
    const ScriptRun run = runScript(target,
                              "# a comment\n"
                              "\n"
                              "tap 10 20\n"
                              "  drag 1 2 3 4\n"
                              "drag 1 2 3 4 0.5\n"
                              "pinch 320 500 1.5\n"
                              "type こんにちは world\n"
                              "host confirm yes\n"
                              "host video fail\n"
                              "shot a.png\n"
                              "dump\n"
                              "settings\n");
    EXPECT_EQ(run.status, 0);
    // The comment and the blank line get no answer: twelve lines give ten "ok", and the last two
    // follow the output of dump and settings.
    EXPECT_EQ(run.out,
              "ok\nok\nok\nok\nok\nok\nok\nok\n"
              "Scene box=0,0,640,1136 visible=1\nend\nok\n"
              "FirstBoot=false\nok\n");
    // A drag without a duration gets 0.2 seconds. dump and settings are missing here because the
    // fake does not record them.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"tap 10 20", "drag 1 2 3 4 0.2", "drag 1 2 3 4 0.5",
                                                      "pinch 320 500 1.5", "type こんにちは world", "confirm yes",
                                                      "video fail", "shot a.png"}));
}

TEST(ScriptRunnerTest, HashStartsACommentAnywhereOutsideTypedText) {
    FakeTarget target;
    const ScriptRun run = runScript(target,
                                    "wait 0.1 # a tenth of a second\n"
                                    "tap 10 20# no space needed\n"
                                    "   # an indented comment\n"
                                    "shot a.png #\n"
                                    "type x # y\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "ok\nok\nok\nok\n");
    // A tenth of a second is 6 frames at 60 per second; the other commands run no frames
    // themselves.
    EXPECT_EQ(target.frames, 6);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"tap 10 20", "shot a.png", "type x # y"}));
}

TEST(ScriptRunnerTest, WaitRunsWholeFrames) {
    FakeTarget target;
    EXPECT_EQ(runScript(target, "wait 1.5\nwait 0\n").status, 0);
    // 1.5 seconds make 90 frames, and a wait of 0 is valid but adds none.
    EXPECT_EQ(target.frames, 90);
}

TEST(ScriptRunnerTest, UntilRunsFramesUntilTheSceneShows) {
    FakeTarget target;
    const ScriptRun run = runScript(target, "until scene Top\nuntil node Button 0\n");
    EXPECT_EQ(run.status, 0);
    // The first line stops as soon as the scene changes at frame 30. The second finds its node
    // before running a frame, so even a limit of 0 succeeds and the count stays at 30.
    EXPECT_EQ(target.frames, 30);
}

TEST(ScriptRunnerTest, FailedCommandStopsWithItsLineNumber) {
    struct Case {
        const char* script;
        const char* reason;
    };
    // Each reason needs to be only a part of the error text. The cases also fix finer rules: a
    // limit is quoted as it was written (0.50, not 0.5), blank and comment lines count towards the
    // line number, and a comment is cut before the arguments are counted, so "tap 1 # 2" has one
    // argument.
    const Case cases[] = {
        {"wait 1\nuntil scene Nowhere 0.2\ntap 1 1\n", "tour.vks:2: 'Nowhere' did not appear within 0.2 s\n"},
        {"until node Nowhere 0.50 # as written\n", "tour.vks:1: 'Nowhere' did not appear within 0.50 s\n"},
        {"tap 1\n", "tour.vks:1: usage: tap X Y"},
        {"tap a b\n", "tour.vks:1: usage: tap X Y"},
        {"wait -1\n", "tour.vks:1: usage: wait SECONDS"},
        {"pinch 1 1 0\n", "tour.vks:1: usage: pinch"},
        {"pinch 1 1 -2\n", "tour.vks:1: usage: pinch"},
        {"drag 1 2 3 4 -5\n", "tour.vks:1: usage: drag"},
        {"until scene Top -1\n", "tour.vks:1: usage: until"},
        {"tap 1 # 2\n", "tour.vks:1: usage: tap X Y"},
        {"until thing X\n", "tour.vks:1: usage: until"},
        {"host confirm maybe\n", "tour.vks:1: usage: host"},
        {"jump 1 2\n", "tour.vks:1: unknown command 'jump'"},
        {"\n# c\nshot\n", "tour.vks:3: usage: shot FILE"},
        {"wait 1e9\n", "tour.vks:1: usage: wait SECONDS (0 <= SECONDS <= 3600)"},
        {"until scene Top 3601\n", "tour.vks:1: usage: until"},
        {"shot /nonexistent/frame.png\n", "tour.vks:1: the folder /nonexistent does not exist"},
        {"wheel 1 2\n", "tour.vks:1: usage: wheel X Y DY"},
        {"key\n", "tour.vks:1: usage: key NAME"},
    };
    for (const Case& c : cases) {
        // A fresh target for each case, so that frames and calls don't carry over from the one
        // before.
        FakeTarget target;
        const ScriptRun run = runScript(target, c.script);
        EXPECT_EQ(run.status, desktop::kExitScriptFailed) << c.script;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.script << " gave: " << run.err;
        // This also shows that bad arguments and a missing screenshot folder are caught before the
        // target is asked, since the fake would have recorded the call.
        EXPECT_TRUE(target.calls.empty()) << "nothing runs after a failed line: " << c.script;
    }
}

TEST(ScriptRunnerTest, TypeKeepsTheRestOfTheLineExactly) {
    // One space after the command is the separator and the rest is text, so two spaces leave one
    // in the text. Indentation before the command and a "\r\n" ending are dropped, and an empty
    // text is still typed.
    const std::pair<const char*, const char*> cases[] = {
        {"type  two leading spaces\n", "type  two leading spaces"},
        {"type trailing space \n", "type trailing space "},
        {"  type indented\r\n", "type indented"},
        {"type \n", "type "},
        {"type # is a letter here\n", "type # is a letter here"},
    };
    for (const auto& [script, call] : cases) {
        FakeTarget target;
        EXPECT_EQ(runScript(target, script).status, 0) << script;
        EXPECT_EQ(target.calls, (std::vector<std::string>{call})) << script;
    }
}

TEST(ScriptRunnerTest, TheLongestWaitStopsWhenTheGameEnds) {
    FakeTarget target;
    target.framesUntilEnd = 5;
    // The full wait would be 216000 frames. The runner has to look at isRunning between frames to
    // stop at 5, and a game that ends is not a failed script.
    EXPECT_EQ(runScript(target, "wait 3600\n").status, 0);
    EXPECT_EQ(target.frames, 5);
}

TEST(ScriptRunnerTest, KeysAndTheWheelReachTheGame) {
    FakeTarget target;
    EXPECT_EQ(runScript(target, "key Escape\nkey ctrl+q\nwheel 320 600 -2\n").status, 0);
    // A key combination arrives as one unsplit name, and a wheel step may be negative.
    EXPECT_EQ(target.calls, (std::vector<std::string>{"key Escape", "key ctrl+q", "wheel 320 600 -2"}));

    FakeTarget unknown;
    // The fake refuses this name, and the runner turns that false into a failed line with its own
    // message.
    const ScriptRun run = runScript(unknown, "key Nokey\n");
    EXPECT_EQ(run.status, desktop::kExitScriptFailed);
    EXPECT_NE(run.err.find("tour.vks:1: unknown key 'Nokey'"), std::string::npos) << run.err;
}

TEST(ScriptRunnerTest, NothingToAnswerIsAFailure) {
    FakeTarget target;
    target.editing = false;
    target.confirmPending = false;
    // Two separate runs are needed, because the first failure would stop a shared script before
    // its second line.
    EXPECT_EQ(runScript(target, "type abc\n").status, desktop::kExitScriptFailed);
    EXPECT_EQ(runScript(target, "host confirm no\n").status, desktop::kExitScriptFailed);
}

TEST(ScriptRunnerTest, QuitAndTheEndOfTheGameStopTheScript) {
    FakeTarget target;
    // quit is itself answered with "ok", and the tap after it is not run.
    const ScriptRun quit = runScript(target, "quit\ntap 1 1\n");
    EXPECT_EQ(quit.status, 0);
    EXPECT_EQ(quit.out, "ok\n");
    EXPECT_TRUE(target.calls.empty());

    FakeTarget ending;
    ending.framesUntilEnd = 10;
    // The wait asks for 300 frames but the game ends at the tenth. The tap that follows is dropped
    // without an error, and the status stays 0.
    const ScriptRun ended = runScript(ending, "wait 5\ntap 1 1\n");
    EXPECT_EQ(ended.status, 0);
    EXPECT_EQ(ending.frames, 10);
    EXPECT_TRUE(ending.calls.empty());
}

}  // namespace
