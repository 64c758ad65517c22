// A content document the game refuses is seen where the author looks: a notice over the
// saved copy in the window (and in the dump), or, with --strict, the end of the run with the
// content checker's lines.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "e2e/E2eFixture.h"

namespace e2e {
namespace {

class ContentNoticeTest : public E2eTest {
protected:
    // The demo with a trailing comma after the id of the story of stage 3, saved the way a
    // careless edit leaves it, and the "LINE:COLUMN" of that comma.
    std::pair<std::string, std::string> brokenDemo() {
        std::string text = demoDocument();
        const std::size_t comma = text.find("\"stageId\": 3,") + 12;
        text.insert(comma + 1, "\n    }");
        const std::size_t lineStart = text.rfind('\n', comma) + 1;
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(comma), '\n');
        return {text, std::to_string(line) + ":" + std::to_string(comma - lineStart + 1)};
    }
};

TEST_F(ContentNoticeTest, ARefusedDownloadIsShownOverTheSavedCopy) {
    std::ofstream(dir_ / "data" / "data.json", std::ios::binary) << demoDocument();
    const auto [broken, place] = brokenDemo();
    serveDocument(broken);
    launch();
    waitForScene("Top");

    const std::string shown = dump();
    const std::string reason = "data.json:" + place + ": trailing comma: remove the ',' before '}'";
    EXPECT_NE(shown.find("name=\"notice\""), std::string::npos) << shown;
    EXPECT_NE(shown.find("The downloaded content was refused:\\n" + reason + "\\nThe saved copy is playing."), std::string::npos)
        << shown;
    NodeBox box;
    ASSERT_TRUE(findVisible("name=\"notice\"", box)) << shown;

    // The notice is drawn: its dark box over the title's sky.
    const std::string shot = (dir_ / "refused.png").string();
    run("shot " + shot);
    const Picture picture = readPicture(shot);
    ASSERT_TRUE(picture);
    const int x = static_cast<int>(box.x + 6);
    const int y = 1136 - static_cast<int>(box.y + box.h - 6);
    const auto* pixel = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
    EXPECT_LT(pixel[0] + pixel[1] + pixel[2], 3 * 80) << "at " << x << "," << y;

    // The log says where, in the editor's words, and the saved stages play on.
    run("wait 0.6");
    run("tap 320 315");
    run("until scene TextScene 5");
    run("quit");
    EXPECT_EQ(vornik_->finish(), 0);
    EXPECT_NE(vornik_->errors().find("parse error!! " + reason), std::string::npos) << vornik_->errors();
    const auto log = hostLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& line) {
        return line.find("\"showContentNotice\"") != std::string::npos;
    }));
}

TEST_F(ContentNoticeTest, StrictEndsTheRunWithTheCheckersLine) {
    const auto [broken, place] = brokenDemo();
    serveDocument(broken);
    launch({"--strict"});
    // The run ends before the title comes: the script's wait for it fails.
    bool ok = true;
    vornik_->send("until scene Top 20", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(vornik_->finish(), 2);
    EXPECT_NE(vornik_->errors().find("data.json:" + place + ": error: (document): syntax error: trailing comma"), std::string::npos)
        << vornik_->errors();
}

}  // namespace
}  // namespace e2e
