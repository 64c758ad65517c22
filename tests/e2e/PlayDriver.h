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

struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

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

    /// The class of the running scene's main node, from the tree dump ("" during a transition).
    std::string mainClass() {
        const std::string dump = run("dump");
        const auto lineStart = dump.find("\n  ");
        if (dump.rfind("Scene ", 0) != 0 || lineStart == std::string::npos) return {};
        const auto nameStart = lineStart + 3;
        return dump.substr(nameStart, dump.find(' ', nameStart) - nameStart);
    }

    /// The box of the front-most visible node whose dump line holds `marker`; false when none.
    bool findVisible(const std::string& marker, Box& box) {
        const std::string dump = run("dump");
        bool found = false;
        size_t from = 0;
        for (size_t at; (at = dump.find(marker, from)) != std::string::npos; from = at + 1) {
            const size_t lineStart = dump.rfind('\n', at) + 1;
            const std::string line = dump.substr(lineStart, dump.find('\n', at) - lineStart);
            if (line.find("visible=1") == std::string::npos) continue;
            const size_t boxAt = line.find("box=") + 4;
            found = std::sscanf(line.c_str() + boxAt, "%f,%f,%f,%f", &box.x, &box.y, &box.w, &box.h) == 4;
        }
        return found;
    }

    bool tapMarker(const std::string& marker) {
        Box box;
        if (!findVisible(marker, box)) return false;
        run("tap " + std::to_string(box.x + box.w / 2) + " " + std::to_string(box.y + box.h / 2));
        run("wait 0.2");
        return true;
    }
    bool tapImage(const std::string& image) { return tapMarker("image=\"image/" + image + "\""); }

    /// Taps a point of the illustration given in picture pixels from its top-left corner,
    /// first dragging the picture up when the point lies below the viewport.
    void tapIllustration(const std::string& illust, float px, float py) {
        const std::string marker = "image=\"image/illust/" + illust + "\"";
        Box box;
        Box view;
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

    /// Pages through the story overlay a fresh stage shows above its question.
    void readOverlay() {
        for (int i = 0; i < 60 && tapImage("play/alpha_bg.png"); ++i) run("wait 0.4");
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

    void waitForScene(const std::string& name) { run("until scene " + name); run("wait 1"); }

    std::string setting(const std::string& key) {
        const std::string lines = "\n" + settings();
        const std::string start = "\n" + key + "=";
        const size_t at = lines.find(start);
        if (at == std::string::npos) return {};
        const size_t value = at + start.size();
        return lines.substr(value, lines.find('\n', value) - value);
    }

    std::vector<std::string> screensStartingWith(const std::vector<std::string>& prefixes) const {
        std::vector<std::string> picked;
        for (const std::string& name : screens()) {
            for (const std::string& prefix : prefixes) {
                if (name.rfind(prefix, 0) == 0) picked.push_back(name);
            }
        }
        return picked;
    }
};

}  // namespace e2e
