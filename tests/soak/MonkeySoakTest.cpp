// Seeded random play ("monkey"): the whole game from its launch, against the bundled demo and
// against the demo with every illustration and answer picture served by URL from a loopback
// server. Random taps (mostly on buttons), drags, pinches, typed keywords, host replies and
// trips to the background; after every frame the rectangle ads match the popups on screen,
// after every step the scene stack stays small, and resident memory stays bounded.
//
// VORNIK_SOAK_SECONDS: wall-clock seconds per document and seed (short by default);
// VORNIK_SOAK_SEED: replay one seed instead of the built-in ones.

#include <gtest/gtest.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/scene/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppDelegate.h"
#include "game/config/AppInfo.h"
#include "game/content/StageManager.h"
#include "game/menus/StageSelectLayer.h"
#include "game/play/IllustSprite.h"
#include "game/play/Play.h"
#include "game/play/PlaySceneFrame.h"
#include "support/GameFixture.h"
#include "support/LoopbackServer.h"

namespace vornik::test {
using namespace ::game;
namespace {

namespace fs = std::filesystem;

constexpr const char* kDocumentPath = "/quilo/vornik_demo.json";
// The seeds of the short run; a seed that ever breaks a rule joins them as a regression case.
constexpr unsigned kSeeds[] = {1, 20261223};
// The deepest stack the game builds: the title or the list, a story, the stage it leads to,
// and a further story and stage when stories follow one another.
constexpr size_t kStackBound = 6;
// Growth of resident memory from the end of the warm-up to the end. AddressSanitizer keeps up
// to 256 MB of freed memory in quarantine on top, so its builds allow for that (gcc says so by
// a macro, clang by a feature test).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORNIK_SOAK_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VORNIK_SOAK_UNDER_ASAN)
constexpr long kMemoryGrowthBoundKb = 512 * 1024;
#else
constexpr long kMemoryGrowthBoundKb = 256 * 1024;
#endif

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double soakSeconds() {
    const char* text = std::getenv("VORNIK_SOAK_SECONDS");
    return text ? std::atof(text) : 6.0;
}

std::vector<unsigned> seeds() {
    if (const char* text = std::getenv("VORNIK_SOAK_SEED")) return {static_cast<unsigned>(std::strtoul(text, nullptr, 10))};
    return {std::begin(kSeeds), std::end(kSeeds)};
}

class MonkeySoak : public GameTest {
protected:
    MonkeySoak() {
        AppInfo::setConfigBaseUrl(server.baseUrl());
        checkAdsEveryFrame();
    }

    static std::string demo() { return readFile(fs::path(VORNIK_TEST_ASSETS_DIR) / "remote" / "quilo" / "vornik_demo.json"); }

    // The demo with its riddle illustrations and answer pictures given as URLs of this server;
    // one picture in five answers 404, so failed downloads are played too.
    std::string demoWithUrlPictures() {
        rapidjson::Document document;
        const std::string text = demo();
        document.Parse(text.c_str(), text.size());
        int served = 0;
        auto toUrl = [&](rapidjson::Value& value, const char* folder) {
            if (!value.IsString()) return;
            const std::string name = value.GetString();
            const std::string path = std::string("/pictures/") + folder + "/" + name;
            const fs::path file = fs::path(VORNIK_TEST_ASSETS_DIR) / "image" / folder / name;
            if (++served % 5 == 0) {
                server.serve(path, "gone", 404);
            } else {
                server.serve(path, readFile(file), 200, "image/png");
            }
            value.SetString(server.url(path).c_str(), document.GetAllocator());
        };
        for (auto& stage : document["data_quilo"].GetArray()) {
            toUrl(stage["illust"], "illust");
            for (auto& section : stage["section"].GetArray()) toUrl(section["answer_image"], "answer");
        }
        rapidjson::StringBuffer out;
        rapidjson::Writer<rapidjson::StringBuffer> writer(out);
        document.Accept(writer);
        return out.GetString();
    }

    // Plays for the given wall-clock time from a fresh launch; returns the steps taken.
    int play(unsigned seed, double seconds) {
        std::mt19937 random(seed);
        std::srand(seed);
        // Every kind of stage is open from the start, so play is not stuck at the first riddle.
        for (int stage = 1; stage <= 31; ++stage) {
            for (int section = 1; section <= 6; ++section) {
                StageManager::setSectionStatus(stage, section, StageManager::Playable);
            }
        }
        app.applicationDidFinishLaunching();
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::duration<double>(seconds);
        int steps = 0;
        while (std::chrono::steady_clock::now() < end && !HasFailure()) {
            step(random);
            ++steps;
            noteWhatIsOnScreen();
            const size_t depth = engine::Director::getInstance()->getSceneCount();
            EXPECT_LE(depth, kStackBound) << "seed " << seed << ", step " << steps;
            EXPECT_FALSE(engine::Director::getInstance()->isEnded()) << "seed " << seed << ", step " << steps;
            const auto warmUp = std::min(std::chrono::duration<double>(60.0), std::chrono::duration<double>(seconds / 4));
            if (warmRssKb == 0 && std::chrono::steady_clock::now() - start > warmUp) {
                warmRssKb = residentKb();
            }
        }
        return steps;
    }

    void step(std::mt19937& random) {
        auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
        auto anyPoint = [&] {
            return engine::Vec2(std::uniform_real_distribution<float>(0, 640)(random),
                                std::uniform_real_distribution<float>(0, 1136)(random));
        };
        const int action = std::uniform_int_distribution<int>(0, 99)(random);
        // The list's only button leads back to the title: most of its turns go to its stages.
        if (findByClass("StageSelectLayer") && chance(75)) {
            tapAStage(random);
        } else if (action < 47) {
            tapAButton(random);
        } else if (action < 55) {
            tapTheAnswer();
        } else if (action < 61) {
            tap(anyPoint());
        } else if (action < 67) {
            tapAStage(random);
        } else if (action < 74) {
            drag(anyPoint(), anyPoint(), std::uniform_real_distribution<float>(0.05f, 0.6f)(random));
        } else if (action < 78) {
            pinch(anyPoint(), std::uniform_real_distribution<float>(0.4f, 2.5f)(random));
        } else if (action < 83) {
            typeText(random);
        } else if (action < 93) {
            if (chance(50)) {
                host.replyConfirm(chance(60), chance(50));
            } else {
                host.replyVideo(chance(60), chance(50));
            }
        } else if (action < 95) {
            // To the background and back: the frame loop stops meanwhile.
            app.applicationDidEnterBackground();
            app.applicationWillEnterForeground();
        } else {
            // Downloads complete in real time: let some of it pass.
            const int frames = std::uniform_int_distribution<int>(5, 40)(random);
            for (int i = 0; i < frames; ++i) {
                advanceFrames(1);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            return;
        }
        advance(std::uniform_real_distribution<float>(0.02f, 1.2f)(random));
    }

    // The game's own classes met on the way (scenes and popups), to show how far play reached.
    void noteWhatIsOnScreen() {
        for (const char* name : {"Top", "StageSelect", "TextScene", "Play", "MojiPlay", "DatePlay", "ClearLayer",
                                 "MissLayer", "RetryLayer", "NextLayer", "DateResultLayer", "DateRetryLayer",
                                 "HintDialogLayer", "HintLayer", "QandALayer", "ConfigLayer", "TrapAd"}) {
            if (findByClass(name)) reached.insert(name);
        }
    }

    // Taps where the current riddle's answer lies when the illustration is at rest, so that
    // clears and next popups are played too.
    void tapTheAnswer() {
        auto* play = dynamic_cast<Play*>(findByClass("Play"));
        if (!play || !play->getIllustView()) return;
        const StageManager::SectionData section = play->getStageData().getSectionData(play->sectionId());
        const IllustSprite* view = play->getIllustView();
        const float zoom = view->getZoomScale();
        const engine::Vec2 origin = view->convertToWorldSpace(engine::Vec2());
        tap({origin.x + section.answerX * zoom, origin.y + IllustSprite::kViewHeight - section.answerY * zoom});
    }

    // Taps one of the stage list's entries that is on screen, so every kind of stage is played.
    void tapAStage(std::mt19937& random) {
        auto* list = dynamic_cast<StageSelectLayer*>(findByClass("StageSelectLayer"));
        if (!list) {
            // In play: the header's back button leads to the list (when no popup covers it).
            if (auto* scene = dynamic_cast<PlaySceneFrame*>(findByClass("Play") ? findByClass("Play")
                                                            : findByClass("MojiPlay") ? findByClass("MojiPlay")
                                                                                      : findByClass("DatePlay"))) {
                tapNode(scene->getBackButton());
            }
            return;
        }
        // Only the rows in view exist: scroll now and then to bring the others in.
        if (list->stageButtons.empty() || std::uniform_int_distribution<int>(0, 2)(random) == 0) {
            const float to = std::uniform_int_distribution<int>(0, 1)(random) ? 950.0f : 150.0f;
            drag({320, 550}, {320, to}, 0.3f);
            return;
        }
        engine::Sprite* entry =
            list->stageButtons[std::uniform_int_distribution<size_t>(0, list->stageButtons.size() - 1)(random)];
        const engine::Rect box = entry->getWorldBoundingBox();
        const engine::Vec2 centre(box.getMidX(), box.getMidY());
        if (centre.y < 100 || centre.y > 1000) {
            // Off the visible part of the list: scroll towards it instead.
            drag({320, 500}, {320, centre.y < 100 ? 900.0f : 200.0f}, 0.3f);
            return;
        }
        tap(centre);
    }

    void tapNode(const engine::Node* node) {
        const engine::Rect box = node->getWorldBoundingBox();
        tap(engine::Vec2(box.getMidX(), box.getMidY()));
    }

    void tapAButton(std::mt19937& random) {
        std::vector<engine::Node*> buttons;
        for (engine::Node* node : findAllByClass("Button")) {
            auto* button = static_cast<engine::Button*>(node);
            if (button->isVisibleInTree() && button->isEnabled() && button->isTouchEnabled()) buttons.push_back(button);
        }
        if (buttons.empty()) return;
        tapNode(buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(random)]);
    }

    void typeText(std::mt19937& random) {
        engine::EditBox* box = engine::EditBox::getEditing();
        if (!box) return;
        const std::string words[] = {AppInfo::getInstance()->answerKey, "ちがう", "x", " ", "vornik "};
        box->insertText(words[std::uniform_int_distribution<size_t>(0, std::size(words) - 1)(random)]);
        if (std::uniform_int_distribution<int>(0, 2)(random) == 0) box->pressReturn();
    }

    // Plays every seed on the served document; resident memory is measured once the first
    // quarter of the play (at most a minute) is over, and compared at the end.
    void soak(const std::string& document) {
        server.serve(kDocumentPath, document);
        for (unsigned seed : seeds()) {
            SCOPED_TRACE(seed);
            const int steps = play(seed, soakSeconds());
            EXPECT_GT(steps, 0);
            std::cout << "seed " << seed << ": " << steps << " steps, resident " << residentKb() / 1024 << " MB\n";
            engine::Director::resetInstance();
        }
        std::cout << "reached:";
        for (const std::string& name : reached) std::cout << " " << name;
        std::cout << "\n";
        ASSERT_GT(warmRssKb, 0);
        const long grownKb = residentKb() - warmRssKb;
        std::cout << "resident memory grew by " << grownKb / 1024 << " MB after the warm-up\n";
        EXPECT_LE(grownKb, kMemoryGrowthBoundKb);
    }

    LoopbackServer server;
    AppDelegate app;
    long warmRssKb = 0;
    std::set<std::string> reached;
};

TEST_F(MonkeySoak, RandomPlayOfTheDemoKeepsAdsStackAndMemoryInBounds) { soak(demo()); }

TEST_F(MonkeySoak, RandomPlayWithPicturesByUrlKeepsAdsStackAndMemoryInBounds) { soak(demoWithUrlPictures()); }

}  // namespace
}  // namespace vornik::test
