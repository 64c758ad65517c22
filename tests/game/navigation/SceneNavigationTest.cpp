#include "game/navigation/SceneNavigation.h"

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/GameFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

using engine::Director;

class SceneNavigationTest : public GameTest {};

// A pop whose fade was covered in the same frame by a push left that fade unstarted on the
// stack; popping back to it brings its scene in one fade, not a fade inside a fade.
TEST_F(SceneNavigationTest, PoppingBackToASceneWhoseFadeNeverRanIsOneFade) {
    engine::Scene* below = engine::Scene::create();
    Director::getInstance()->runWithScene(below);
    pushSceneWithTransition(engine::Scene::create());
    advance(1.0f);
    for (int change = 0; change < 3; ++change) {
        popSceneWithTransition(0.45f);
        pushSceneWithTransition(engine::Scene::create());
        advance(1.0f);
    }
    popSceneWithTransition(kSceneFadeSeconds);
    EXPECT_LE(secondsInFade(), kSceneFadeSeconds + kFrameSeconds);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), below);
}

// A scene is on top from its push, through the fade that brings it in, until it asks for a
// change; the scene below never is.
TEST_F(SceneNavigationTest, OnlyTheTopSceneIsOnTopUntilItAsksForAChange) {
    engine::Scene* below = engine::Scene::create();
    engine::Layer* belowLayer = engine::Layer::create();
    below->addChild(belowLayer);
    Director::getInstance()->runWithScene(below);
    advanceFrames(1);
    EXPECT_TRUE(isOnTop(belowLayer));

    engine::Scene* top = engine::Scene::create();
    engine::Layer* topLayer = engine::Layer::create();
    top->addChild(topLayer);
    pushSceneWithTransition(top);
    EXPECT_TRUE(isOnTop(topLayer));  // before the fade starts
    EXPECT_FALSE(isOnTop(belowLayer));
    advance(0.2f);
    EXPECT_TRUE(isOnTop(topLayer));  // during the fade
    advance(1.0f);
    EXPECT_TRUE(isOnTop(topLayer));

    replaceSceneWithTransition(engine::Scene::create());
    EXPECT_FALSE(isOnTop(topLayer));  // still on screen until the next frame, but leaving
    EXPECT_FALSE(isOnTop(engine::Layer::create()));  // in no scene at all
}

}  // namespace
}  // namespace vornik::test
