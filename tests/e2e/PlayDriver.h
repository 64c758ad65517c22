#pragma once
// Driving the play scenes through vornik's script: finding and tapping what the tree dump
// shows, answering riddles at picture points, reading story overlays, and reading back the
// screen names and settings the game wrote.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/E2eFixture.h"

namespace e2e {

class PlayDriverTest : public E2eTest {
protected:
    /// Serves the demo document with the given remote switches replaced, so that no review
    /// prompt, trap ad or interstitial interrupts the scripted play unless a test wants it.
    void serveDemo(std::vector<std::pair<std::string, std::string>> switches = {}) {
        switches.insert(switches.begin(), {{"\"review_count\": 5", "\"review_count\": 1000"},
                                           {"\"trap_count\": 3", "\"trap_count\": 1000"},
                                           {"\"interstitial_count\": 4", "\"interstitial_count\": 1000"},
                                           {"\"qa_trap_count\": 2", "\"qa_trap_count\": 1000"}});
        std::string document = demoDocument();
        for (const auto& [from, to] : switches) {
            const size_t at = document.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            document.replace(at, from.size(), to);
        }
        server_->serve("/quilo/vornik_demo.json", document);
    }

    /// Taps a point of the illustration given in picture pixels from its top-left corner,
    /// first dragging the picture up when the point lies below the viewport.
    void tapIllustration(const std::string& illust, float px, float py) {
        const std::string marker = "image=\"image/illust/" + illust + "\"";
        NodeBox box;
        NodeBox view;
        ASSERT_TRUE(findVisible(marker, box));
        ASSERT_TRUE(findVisible("QuiloScrollView ", view));
        const float scale = box.w / pictureWidth(illust);
        float y = box.y + box.h - py * scale;
        if (y < view.y + 20) {
            const float lift = view.y + 100 - y;
            run("drag 320 400 320 " + std::to_string(400 + lift) + " 0.5");
            run("wait 0.5");
            ASSERT_TRUE(findVisible(marker, box));
            y = box.y + box.h - py * scale;
        }
        run("tap " + std::to_string(box.x + px * scale) + " " + std::to_string(y));
    }

    static float pictureWidth(const std::string& illust) {
        std::ifstream png(std::filesystem::path(assetsDir()) / "image" / "illust" / illust, std::ios::binary);
        unsigned char header[24] = {};
        png.read(reinterpret_cast<char*>(header), sizeof header);
        return static_cast<float>((header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19]);
    }

    /// From the title to the first riddle (stage 2) with its question showing.
    void startAtFirstRiddle() {
        launch();
        run("until scene Top 20");
        run("wait 0.6");
        run("tap 320 315");
        run("until scene TextScene");
        for (int i = 0; i < 60 && mainClass() != "Play"; ++i) {
            run("tap 320 568");
            run("wait 0.6");
        }
        ASSERT_EQ(mainClass(), "Play");
        run("wait 1");
        readOverlay();
    }

    void closeQuestion() { ASSERT_TRUE(tapImage("popup/btn_close.png")); }

    /// Answers at the picture point, closes the verdict, returns whether it was a clear.
    bool answerAt(const std::string& illust, float px, float py) {
        tapIllustration(illust, px, py);
        run("wait 1.6");
        if (tapImage("result/clear/btn_close.png")) return true;
        EXPECT_TRUE(tapImage("result/miss/btn_close.png"));
        return false;
    }
};

}  // namespace e2e
