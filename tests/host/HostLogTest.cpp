/*
 * Checks the text of host log lines and the life of the shared log from open to close. formatLine
 * is tried alone on each kind of argument; after that, a call and a callback are written to a real
 * file and read back. There is one shared log, so a test that opens it closes it again before the
 * next one runs.
 */
#include "host/HostLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <unistd.h>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/Director.h"

namespace {

using host::HostLog;
using host::HostValue;

TEST(HostLogTest, LinesAreJsonWithEveryArgumentKind) {
    struct Case {
        std::vector<HostValue> args;
        std::string expectedArgs;
    };
    const std::vector<Case> cases = {
        {{}, "[]"},
        {{3, 20.5f}, "[3,20.5]"},
        {{true, false}, "[true,false]"},
        {{std::string("say \"hi\"\\ now\nnext\ttab")}, R"(["say \"hi\"\\ now\nnext\ttab"])"},
        {{std::string("\x01"), std::string("正解1_2")}, R"(["\u0001","正解1_2"])"},
        // JSON has no NaN: a broken offset must not break the line.
        {{std::nanf("")}, "[null]"},
        // Broken UTF-8 (a stray byte, a cut-off sequence) becomes U+FFFD so the line stays JSON.
        {{std::string("ab\xff"), std::string("\xe6\xad")}, "[\"ab\xef\xbf\xbd\",\"\xef\xbf\xbd\"]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedArgs);
        // The frame number, kind and name stay fixed, so a failure points to how the arguments are
        // written.
        EXPECT_EQ(HostLog::formatLine(7, "call", "showRectangle", c.args),
                  R"({"frame":7,"kind":"call","name":"showRectangle","args":)" + c.expectedArgs + "}");
    }
}

TEST(HostLogTest, WritesOneLinePerCallAndCallbackStampedWithTheFrame) {
    // A fresh director starts counting frames at 0, which the stamp on the first line relies on.
    engine::Director::resetInstance();
    // The process id in the name keeps test runs going on at the same time from sharing a file.
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("vornik-host-log-test-" + std::to_string(::getpid()) + ".jsonl"))
                                 .string();
    HostLog& log = HostLog::shared();
    ASSERT_TRUE(log.open(path));
    log.call("sendScreen", {std::string("Top")});
    // This one frame moves the count from 0 to 1, so the call before it and the callback after it
    // get different stamps.
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    log.callback("confirmPositive");
    log.close();
    // Writing to a closed log is silently dropped.
    log.call("sendScreen", {std::string("lost")});

    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"frame":0,"kind":"call","name":"sendScreen","args":["Top"]})",
                         R"({"frame":1,"kind":"callback","name":"confirmPositive","args":[]})",
                     }));
    std::filesystem::remove(path);
}

TEST(HostLogTest, UnwritablePathLeavesTheLogClosed) {
    // The directory is missing, so open must report failure by returning false and leave the log
    // in its closed state, where writes are dropped.
    EXPECT_FALSE(HostLog::shared().open("/nonexistent-dir/host.jsonl"));
    EXPECT_FALSE(HostLog::shared().isOpen());
}

}  // namespace
