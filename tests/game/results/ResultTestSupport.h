#pragma once
// A game test for one popup on its own: pictures of known sizes written by the test, a
// running scene with a stand-in for the play scene under the popup, taps on nodes, the
// effects heard, and the places of the host's rectangle calls.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/config/AppInfo.h"
#include "game/platform/NativeManager.h"
#include "game/play/TestPng.h"
#include "support/GameFixture.h"

namespace vornik::test {
using namespace ::game;

/// Every node under root (root included) that satisfies the predicate, in draw order;
/// engine-internal helpers (a button's own picture) are left out, as in a tree dump.
inline std::vector<engine::Node*> findAll(engine::Node* root, const std::function<bool(engine::Node*)>& matches) {
    std::vector<engine::Node*> found;
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        if (!node->isDumped()) return;
        if (matches(node)) found.push_back(node);
        for (engine::Node* child : node->getChildren()) walk(child);
    };
    walk(root);
    return found;
}

/// The one node made from the image ("image/result/clear/bg.png"); nullptr when there is none.
inline engine::Node* findByImage(engine::Node* root, const std::string& image) {
    const auto found = findAll(root, [&](engine::Node* node) { return node->getDescriptionImage() == image; });
    EXPECT_LE(found.size(), 1u) << image;
    return found.empty() ? nullptr : found.front();
}

inline engine::Button* findButton(engine::Node* root, const std::string& image) {
    return dynamic_cast<engine::Button*>(findByImage(root, image));
}

/// The labels under root showing the text.
inline std::vector<engine::Node*> findText(engine::Node* root, const std::string& text) {
    return findAll(root, [&](engine::Node* node) {
        return dynamic_cast<engine::Label*>(node) != nullptr && node->getDescriptionText() == text;
    });
}

/// Centre of the node in world space.
inline engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Rect box = node->getWorldBoundingBox();
    return engine::Vec2(box.getMidX(), box.getMidY());
}

inline int intArg(const host::RecordedCall& call, size_t index) { return std::get<int>(call.args.at(index)); }
inline float floatArg(const host::RecordedCall& call, size_t index) { return std::get<float>(call.args.at(index)); }
inline std::string stringArg(const host::RecordedCall& call, size_t index) {
    return std::get<std::string>(call.args.at(index));
}

/// A full-screen layer behind the popup that counts the touches reaching it, as the play
/// scene would receive them.
class SceneBelow {
public:
    explicit SceneBelow(engine::Node* scene) {
        auto* layer = engine::Layer::create();
        scene->addChild(layer);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touches_;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    }
    int touches() const { return touches_; }

private:
    int touches_ = 0;
};

class ResultPopupTest : public GameTest {
protected:
    ResultPopupTest() {
        setStringsFile(std::string("\"font\" = \"") + VORNIK_DEFAULT_FONT + "\";\n");
        // Only the pictures this test writes are found, never the staged demo art.
        engine::FileUtils::getInstance()->setResourceRoot(writablePath() + "test-resources");
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        advanceFrames(1);
        below = std::make_unique<SceneBelow>(scene);
    }

    /// Writes a plain picture under the Japanese image folder ("popup/btn_close.png").
    void writeImage(const std::string& name, int width, int height) {
        writeFile("test-resources/image/" + name, makePng(width, height));
    }

    /// Rectangle ads go to the host's own network, so their calls are recorded as made.

    void runFrame() { advanceFrames(1); }

    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        tap(worldCentre(node));
    }

    /// Presses at one point, slides to another and lifts there.
    void slide(const engine::Vec2& from, const engine::Vec2& to) {
        touchInjector().down(0, from);
        touchInjector().move(0, to);
        touchInjector().up(0, to);
    }

    std::vector<std::string> effects() const { return audio()->playedEffects(); }

    /// The places (first argument) of every call of the host method, in order.
    std::vector<int> placesOf(const std::string& method) const {
        std::vector<int> places;
        for (const auto& call : host.callsOf(method)) places.push_back(intArg(call, 0));
        return places;
    }

    engine::Scene* scene = nullptr;
    std::unique_ptr<SceneBelow> below;
};

}  // namespace vornik::test
