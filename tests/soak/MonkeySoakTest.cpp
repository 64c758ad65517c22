// Seeded random play ("monkey"): the whole game from its launch, against the bundled demo and
// against the demo with every illustration and answer picture served by URL from a loopback
// server. Random taps (mostly on buttons, some several in one frame), drags, pinches, typed
// keywords, host replies (handled before or after the next tap), videos that run out and come
// back (so answers and hints are also offered for a share), trips to the background, and
// paid hints through the questionnaire on odd seeds and the video on even ones. After every
// frame the rectangle ads match the popups on screen, no fade runs longer than one scene change
// and no frame opens two scenes; after every step the scene stack stays small and never empties,
// at most one verdict popup is open, none over a hint, the questionnaire or a new section's
// question, a hint unlocks only the section it was given or bought in, no share leaves a play
// scene that is being left, and resident memory stays bounded.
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
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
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
#include "engine/scene/TransitionFade.h"
#include "game/app/AppDelegate.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "game/content/StageManager.h"
#include "game/menus/StageSelectLayer.h"
#include "game/navigation/SceneNavigation.h"
#include "game/play/IllustSprite.h"
#include "game/play/Play.h"
#include "game/play/PlaySceneFrame.h"
#include "game/text/Localize.h"
#include "support/GameFixture.h"
#include "support/LoopbackServer.h"
#include "support/NodeSearch.h"

namespace vornik::test {
using namespace ::game;
namespace {

namespace fs = std::filesystem;

constexpr const char* kDocumentPath = "/quilo/vornik_demo.json";
// The seeds of the short run; a seed that ever breaks a rule joins them as a regression case.
constexpr unsigned kSeeds[] = {1, 2, 20261223};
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
    return text ? std::atof(text) : 4.0;
}

std::vector<unsigned> seeds() {
    if (const char* text = std::getenv("VORNIK_SOAK_SEED")) return {static_cast<unsigned>(std::strtoul(text, nullptr, 10))};
    return {std::begin(kSeeds), std::end(kSeeds)};
}

class MonkeySoak : public GameTest {
protected:
    MonkeySoak() {
        context().appInfo().setConfigBaseUrl(server.baseUrl());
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

    // Plays for the given wall-clock time from a fresh launch; returns the steps taken. Odd
    // seeds buy hints through the questionnaire, even ones through the video, with the free
    // hints used up on odd seeds so the paid ones come at once.
    int play(unsigned seed, double seconds) {
        std::mt19937 random(seed);
        context().random().seed(seed);
        server.serve(kDocumentPath, withHintSwitch(document_, seed % 2 == 0));
        // Every kind of stage is open from the start, so play is not stuck at the first riddle.
        for (int stage = 1; stage <= kStages; ++stage) {
            for (int section = 1; section <= kSections; ++section) {
                context().stageManager().setSectionStatus(stage, section, StageManager::Playable);
            }
        }
        if (seed % 2 == 1) {
            for (int i = 0; i < 3; ++i) context().gameManager().incrementHintCheckCount();
        }
        unlockedHints_ = unlockedHints();
        paidFor_.clear();
        lastFade_ = nullptr;
        fadeFrames_ = 0;
        lastTop_ = nullptr;
        sceneChanges_ = 0;
        app.applicationDidFinishLaunching();
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::duration<double>(seconds);
        int steps = 0;
        while (std::chrono::steady_clock::now() < end && !HasFailure()) {
            step(random);
            ++steps;
            noteWhatIsOnScreen();
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << steps);
            const size_t depth = engine::Director::getInstance()->getSceneCount();
            EXPECT_LE(depth, kStackBound);
            EXPECT_GE(depth, 1u) << "the scene stack emptied";
            EXPECT_FALSE(engine::Director::getInstance()->isEnded());
            checkPopups();
            checkHintUnlocks();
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
        } else if (action < 37) {
            tapAButton(random);
        } else if (action < 47) {
            // Several touches in one frame: one button pressed again and again, or two buttons.
            // (the same spot: the first touch may take the button away)
            if (engine::Node* button = pickAButton(random)) {
                const engine::Rect box = button->getWorldBoundingBox();
                const int times = std::uniform_int_distribution<int>(2, 3)(random);
                for (int i = 0; i < times; ++i) tap(engine::Vec2(box.getMidX(), box.getMidY()));
            }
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
            // The reply is handled at the start of the next frame: half of the time a tap of
            // this frame comes before it.
            if (chance(50)) {
                host.replyConfirm(chance(60), chance(50));
            } else {
                host.replyVideo(chance(60), chance(50));
            }
            if (chance(50)) tapAButton(random);
            // The host's videos run out and come back: without one, the answer and the hint
            // are offered for a share instead.
            if (chance(15)) host.setVideoReady(chance(50));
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
        // Now and then the next step's input lands in this same frame.
        if (chance(20)) return;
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
                tapNode(buttonWithImage(scene, "play/btn_back.png"));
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

    engine::Node* pickAButton(std::mt19937& random) {
        std::vector<engine::Node*> buttons;
        for (engine::Node* node : findAllByClass("Button")) {
            auto* button = static_cast<engine::Button*>(node);
            if (button->isVisibleInTree() && button->isEnabled() && button->isTouchEnabled()) buttons.push_back(button);
        }
        if (buttons.empty()) return nullptr;
        return buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(random)];
    }

    void tapAButton(std::mt19937& random) {
        if (engine::Node* button = pickAButton(random)) tapNode(button);
    }

    void typeText(std::mt19937& random) {
        engine::EditBox* box = engine::EditBox::getEditing();
        if (!box) return;
        const std::string words[] = {context().appInfo().answerKey, "ちがう", "x", " ", "vornik "};
        box->insertText(words[std::uniform_int_distribution<size_t>(0, std::size(words) - 1)(random)]);
        if (std::uniform_int_distribution<int>(0, 2)(random) == 0) box->pressReturn();
    }

    // Plays every seed on the served document; resident memory is measured once the first
    // quarter of the play (at most a minute) is over, and compared at the end.
    void soak(const std::string& document) {
        document_ = document;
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

    // Invariants ---------------------------------------------------------------------------

    // The served document with the hint switch: the video, or the questionnaire.
    static std::string withHintSwitch(const std::string& text, bool video) {
        rapidjson::Document document;
        document.Parse(text.c_str(), text.size());
        document["status_android"]["use_hint_movie_reward"].SetInt(video ? 1 : 0);
        rapidjson::StringBuffer out;
        rapidjson::Writer<rapidjson::StringBuffer> writer(out);
        document.Accept(writer);
        return out.GetString();
    }

    // The play scene on screen (the one a fade brings in), nullptr when there is none.
    PlaySceneFrame* playScene() const {
        for (const char* name : {"Play", "MojiPlay", "DatePlay"}) {
            if (auto* scene = dynamic_cast<PlaySceneFrame*>(findByClass(name))) return scene;
        }
        return nullptr;
    }

    size_t countOf(std::initializer_list<const char*> classes) const {
        size_t count = 0;
        for (const char* name : classes) count += findAllByClass(name).size();
        return count;
    }

    // The scene the top of the stack shows: itself, or the one its fade brings in.
    static const engine::Scene* shownScene() {
        engine::Scene* top = engine::Director::getInstance()->getTopScene();
        auto* fade = top && top->isTransition() ? dynamic_cast<engine::TransitionFade*>(top) : nullptr;
        return fade ? fade->getInScene() : top;
    }

    // At most one verdict popup, and none over a hint, the questionnaire or a section's
    // question (a verdict comes only after the question is closed, and covers the header).
    void checkPopups() const {
        const size_t verdicts =
            countOf({"ClearLayer", "MissLayer", "RetryLayer", "NextLayer", "DateResultLayer", "DateRetryLayer"});
        EXPECT_LE(verdicts, 1u) << "verdict popups open at once";
        if (verdicts > 0) {
            EXPECT_EQ(countOf({"HintLayer", "QandALayer"}), 0u) << "a verdict with a hint flow";
            EXPECT_EQ(countOf({"QuestionLayer"}), 0u) << "a verdict with a section's question";
        }
        EXPECT_LE(countOf({"QuestionLayer"}), 1u) << "two question popups";
    }

    using HintKey = std::pair<int, int>;
    std::set<HintKey> unlockedHints() {
        std::set<HintKey> keys;
        for (int stage = 1; stage <= kStages; ++stage) {
            for (int section = 1; section <= kSections; ++section) {
                if (context().gameManager().isCheckHint(stage, section)) keys.insert({stage, section});
            }
        }
        return keys;
    }

    // A hint unlocked since the last step is one given free (its screen names the section) or
    // one bought in that section.
    void checkHintUnlocks() {
        std::set<HintKey> now = unlockedHints();
        for (const HintKey& key : now) {
            if (unlockedHints_.contains(key)) continue;
            EXPECT_TRUE(freeHints_.contains(key) || paidFor_.contains(key))
                << "the hint of " << key.first << "-" << key.second << " was unlocked without being given or bought there";
        }
        unlockedHints_ = std::move(now);
        freeHints_.clear();
    }

    // Every frame, those a drag or a pinch runs included: the host's calls of the frame (and of
    // the touches before it), how long the screen has been in a fade, and the scene changes
    // since the last frame. Were a gesture's frames skipped, a leave before it and a tap after
    // it would count as two changes in one frame.
    void afterFrame() override {
        GameTest::afterFrame();
        checkFade();
        drainCalls();
        EXPECT_LE(sceneChanges_, 1) << "one frame opened several scenes";
        sceneChanges_ = 0;
    }

    // Touches land between frames: what they make the host do is read right after each, while
    // the state it was made in is still known.
    void tap(const engine::Vec2& point) {
        GameTest::tap(point);
        drainCalls();
    }

    // The host's calls since the last look, judged by the state before them; then the state now:
    // whether the player is in a play scene, and whether the scene the stack shows has changed.
    void drainCalls() {
        for (const host::RecordedCall& call : host.calls()) noteCall(call);
        host.clear();
        const engine::Scene* top = shownScene();
        if (top != lastTop_) {
            ++sceneChanges_;
            lastTop_ = top;
        }
        const PlaySceneFrame* scene = playScene();
        inPlay_ = scene != nullptr && !scene->isLeaving();
    }

    // A scene change is one fade through black: no fade brings in another fade, none is longer
    // than an ordinary change, and none stays on screen beyond its length.
    void checkFade() {
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        auto* fade = running && running->isTransition() ? dynamic_cast<engine::TransitionFade*>(running) : nullptr;
        fadeFrames_ = fade == nullptr ? 0 : fade == lastFade_ ? fadeFrames_ + 1 : 1;
        lastFade_ = fade;
        if (fade == nullptr) return;
        EXPECT_FALSE(fade->getInScene() && fade->getInScene()->isTransition()) << "a fade inside a fade";
        EXPECT_LE(fade->getDuration(), kSceneFadeSeconds) << "a fade longer than one scene change";
        EXPECT_LE(fadeFrames_, kLongestFadeFrames) << "a fade on screen beyond its length";
    }

    void noteCall(const host::RecordedCall& call) {
        auto text = [&call] { return call.args.empty() ? std::string() : std::get<std::string>(call.args.front()); };
        if (call.name == "sendScreen") {
            const std::string screen = text();
            int stage = 0;
            int section = 0;
            if (std::sscanf(screen.c_str(), "ボーナスヒント%d_%d", &stage, &section) == 2) freeHints_.insert({stage, section});
        } else if (call.name == "confirmMessage") {
            const std::string message = text();
            const bool paidHint = message == context().localize().getString("qa_hint") || message == context().localize().getString("movie_hint") ||
                                  message == context().localize().getString("share_hint");
            const PlaySceneFrame* scene = playScene();
            if (paidHint && scene) paidFor_.insert({scene->getStageData().stageId, scene->sectionId()});
        } else if (call.name == "shareTwitter") {
            EXPECT_TRUE(inPlay_) << "a share outside a play scene the player is in";
        }
    }

    static constexpr int kStages = 31;
    static constexpr int kSections = 6;
    // One scene change: 0.5 s of fade at 60 frames a second, and the frame it ends on.
    static constexpr int kLongestFadeFrames = 31;

    std::string document_;
    std::set<HintKey> unlockedHints_;
    std::set<HintKey> freeHints_;
    std::set<HintKey> paidFor_;
    int sceneChanges_ = 0;
    const engine::Scene* lastTop_ = nullptr;
    bool inPlay_ = false;
    const engine::TransitionFade* lastFade_ = nullptr;
    int fadeFrames_ = 0;

    LoopbackServer server;
    AppDelegate app{context()};
    long warmRssKb = 0;
    std::set<std::string> reached;
};

TEST_F(MonkeySoak, RandomPlayOfTheDemoKeepsAdsStackAndMemoryInBounds) { soak(demo()); }

TEST_F(MonkeySoak, RandomPlayWithPicturesByUrlKeepsAdsStackAndMemoryInBounds) { soak(demoWithUrlPictures()); }

}  // namespace
}  // namespace vornik::test
