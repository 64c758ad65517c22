#pragma once
// Driving one popup on its own: a running scene to host it, small pictures of known sizes,
// taps on nodes, the effects heard and the places of the host's rectangle calls.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/event/TouchInjector.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/config/AppInfo.h"
#include "game/platform/NativeManager.h"
#include "game/play/TestPng.h"
#include "host/RecordingHost.h"
#include "support/FrameCheck.h"
#include "support/GameFixture.h"

namespace vornik::test {
using namespace ::game;

inline int intArg(const host::RecordedCall& call, size_t index) { return std::get<int>(call.args.at(index)); }
inline float floatArg(const host::RecordedCall& call, size_t index) { return std::get<float>(call.args.at(index)); }
inline std::string stringArg(const host::RecordedCall& call, size_t index) {
    return std::get<std::string>(call.args.at(index));
}

/// Runs one frame of game time.
inline void runFrame() { engine::Director::getInstance()->mainLoop(1.0f / 60.0f); }

/// A touch that begins at one point and ends at another without moving in between.
inline void touch(const engine::Vec2& from, const engine::Vec2& to) {
    engine::TouchInjector fingers;
    fingers.down(0, from);
    fingers.up(0, to);
}

/// The places (first argument) of every call of the host method, in order.
inline std::vector<int> placesOf(const host::RecordingHost& host, const std::string& method) {
    std::vector<int> places;
    for (const auto& call : host.callsOf(method)) places.push_back(intArg(call, 0));
    return places;
}

/// Taps the centre of the node's world bounding box.
inline void tapNode(const engine::Node* node) {
    const engine::Rect box = node->getWorldBoundingBox();
    engine::TouchInjector fingers;
    fingers.tap(engine::Vec2(box.getMidX(), box.getMidY()));
}

/// The first node of the kind in the node's subtree (the node itself included) whose image
/// name contains the text ("result/retry/btn_again.png"), nullptr when there is none.
template <class Kind = engine::Node>
Kind* withImage(engine::Node* root, const std::string& image) {
    if (root == nullptr) return nullptr;
    auto* node = dynamic_cast<Kind*>(root);
    if (node && root->getDescriptionImage().find(image) != std::string::npos) return node;
    for (engine::Node* child : root->getChildren()) {
        if (auto* found = withImage<Kind>(child, image)) return found;
    }
    return nullptr;
}

inline engine::Button* buttonWithImage(engine::Node* root, const std::string& image) {
    return withImage<engine::Button>(root, image);
}

/// Taps the button of the popup made from the image; a failure when the popup has none.
inline void tapButton(engine::Node* popup, const std::string& image) {
    engine::Button* button = buttonWithImage(popup, image);
    ASSERT_NE(button, nullptr) << image;
    tapNode(button);
}

/// The effects played so far.
inline std::vector<std::string> effects() {
    auto* audio = dynamic_cast<engine::RecordingAudioBackend*>(engine::AudioEngine::getInstance()->getBackend());
    return audio ? audio->playedEffects() : std::vector<std::string>{};
}

/// A game test whose strings and pictures are small files written by the test, so that
/// layouts and hit areas can be checked exactly.
class PopupTest : public GameTest {
protected:
    /// Folder of the writable path that holds the strings file and pictures of the test.
    static constexpr const char* kResourceFolder = "test-resources";

    PopupTest() {
        setStringsFile(std::string("\"font\" = \"") + VORNIK_DEFAULT_FONT +
                       "\";\n\"section_file\" = \"第%d問\";\n\"hint\" = \"ヒント\";\n\"setting\" = \"設定\";\n");
        // Only the test's own pictures: the staged demo art would otherwise be found first.
        engine::FileUtils::getInstance()->setResourceRoot(writablePath() + kResourceFolder);
    }

    /// Writes a plain picture under the language image folder ("popup/btn_close.png").
    void writeImage(const std::string& name, int width, int height) {
        writeFile(std::string(kResourceFolder) + "/image/" + name, makePng(width, height));
    }

    /// Rectangle ads go to the host's own network, so their calls are recorded as made.

    /// A fresh scene, made the running one.
    engine::Scene* runEmptyScene() {
        auto* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        advanceFrames(1);
        return scene;
    }
};

}  // namespace vornik::test
