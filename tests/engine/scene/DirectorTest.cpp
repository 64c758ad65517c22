/*
 * Drives the director through scene changes, fades, queued work and frame size changes on a
 * headless fixture, and checks what each does to the scenes, the stack and the drawing. Scenes
 * made by the fixture append each lifecycle hook to one shared log, so a test compares the exact
 * order of hooks across several scenes. Tests request a change, advance frames to let it take
 * effect, then take the log, which also empties it for the next step. Stack queries such as the
 * top scene answer at once, while the hooks wait for a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <memory>

#include "engine/action/Action.h"
#include "engine/core/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "support/HeadlessFixture.h"

namespace {

using engine::Director;
using engine::Scene;
using engine::Vec2;

/// A scene that records its hooks as "<name>:<hook>".
class HookScene : public Scene {
public:
    // The log must outlive the scene's hooks, which append through the pointer without a null
    // check. It is therefore set here, before the scene can reach the director.
    static HookScene* create(const std::string& name, std::vector<std::string>* log) {
        auto* scene = engine::createNode<HookScene>();
        scene->setName(name);
        scene->log_ = log;
        return scene;
    }
    // Like the other hooks, runs the base class first, so an entry means that the engine's own
    // part of the hook has completed.
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(getName() + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log_->push_back(getName() + ":finish");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        log_->push_back(getName() + ":leaving");
    }
    void onExit() override {
        Scene::onExit();
        log_->push_back(getName() + ":exit");
    }
    void cleanup() override {
        Scene::cleanup();
        log_->push_back(getName() + ":cleanup");
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

class DirectorTest : public vornik::test::HeadlessTest {
protected:
    Director* director() { return Director::getInstance(); }
    HookScene* scene(const std::string& name) { return HookScene::create(name, &log); }
    // Returns the entries since the last call and empties the vector in place. The scenes'
    // pointers to it stay valid, and each expectation lists only the hooks of its own step.
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    std::vector<std::string> log;
};

TEST_F(DirectorTest, NewSceneTakesEffectAtTheStartOfTheNextFrame) {
    HookScene* a = scene("A");
    director()->runWithScene(a);
    // Before any frame has run the scene is only on the stack: it is the top scene but not the
    // running one, and no hook has been called.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getTopScene(), a);
    EXPECT_TRUE(log.empty());

    advanceFrames(1);
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"A:enter", "A:finish"}));
}

TEST_F(DirectorTest, PushPopAndReplaceCallTheHooksAStackImplies) {
    HookScene* a = scene("A");
    director()->runWithScene(a);
    advanceFrames(1);
    takeLog();

    director()->pushScene(scene("B"));
    advanceFrames(1);
    // The scene pushed over is exited but kept for when it comes back.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"A:leaving", "A:exit", "B:enter", "B:finish"}));
    EXPECT_EQ(director()->getSceneCount(), 2u);

    // Replacing swaps only the top entry: B gets its cleanup because it will not return, while A
    // stays beneath, so the count remains 2.
    director()->replaceScene(scene("C"));
    advanceFrames(1);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"B:leaving", "B:exit", "B:cleanup", "C:enter", "C:finish"}));
    EXPECT_EQ(director()->getSceneCount(), 2u);

    director()->popScene();
    advanceFrames(1);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"C:leaving", "C:exit", "C:cleanup", "A:enter", "A:finish"}));
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheApplication) {
    director()->runWithScene(scene("A"));
    advanceFrames(1);
    takeLog();

    director()->popScene();
    // The end is flagged by the pop itself, but the last scene's exit hooks still need the one
    // frame that follows.
    EXPECT_TRUE(director()->isEnded());
    EXPECT_FALSE(director()->isAnimating());
    advanceFrames(1);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"A:leaving", "A:exit", "A:cleanup"}));
    // Once that frame has passed, advancing further no longer raises the frame count.
    unsigned long frames = director()->getTotalFrames();
    advanceFrames(3);
    EXPECT_EQ(director()->getTotalFrames(), frames);
}

TEST_F(DirectorTest, FadeTakesHalfASecondWithoutTouchesAndEntersTheNewSceneAtItsStart) {
    HookScene* a = scene("A");
    director()->runWithScene(a);
    advanceFrames(1);
    takeLog();
    int touches = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The comma expression counts the touch and then returns true to claim it.
    listener->onTouchBegan = [&touches](engine::Touch*, engine::Event*) { return ++touches, true; };
    // A fixed-priority listener belongs to no scene, so the same one can show touches blocked
    // during the fade and delivered after it.
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);

    HookScene* b = scene("B");
    director()->replaceScene(engine::TransitionFade::create(0.5f, b));
    advanceFrames(1);
    EXPECT_TRUE(director()->isInTransition());
    // Both scenes are on stage during the fade, so A's exit and B's finish are held back until the
    // hand-over.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"A:leaving", "B:enter"}));
    tap(Vec2(320, 568));
    EXPECT_EQ(touches, 0);

    advanceFrames(29);  // 0.5 s of fading has run; the hand-over comes with the next frame
    EXPECT_TRUE(director()->isInTransition());
    EXPECT_TRUE(log.empty());
    advanceFrames(1);
    EXPECT_FALSE(director()->isInTransition());
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"A:exit", "A:cleanup", "B:finish"}));
    // The transition was itself the stack's entry while it ran; B has now taken its place, rather
    // than being added on top.
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_EQ(director()->getTopScene(), b);

    tap(Vec2(320, 568));
    EXPECT_EQ(touches, 1);
}

TEST_F(DirectorTest, FadeBackToAPushedOverSceneKeepsTheStackConsistent) {
    HookScene* a = scene("A");
    director()->runWithScene(a);
    advanceFrames(1);
    director()->pushScene(engine::TransitionFade::create(0.5f, scene("B")));
    advance(1.0f);
    ASSERT_EQ(director()->getSceneCount(), 2u);
    takeLog();

    // What the game does to go back with a fade: pop, then fade into the new top scene.
    director()->popScene();
    // The pop must come first, so that the top scene read here is A and not B. The fade then takes
    // A's slot and gives it back at the end, which leaves one scene, and A is never cleaned up.
    director()->replaceScene(engine::TransitionFade::create(0.5f, director()->getTopScene()));
    advance(1.0f);
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"B:leaving", "A:enter", "B:exit", "B:cleanup", "A:finish"}));
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
}

TEST_F(DirectorTest, StackHoldsASceneFromItsPushUntilItIsPoppedOrReplaced) {
    HookScene* a = scene("A");
    director()->runWithScene(a);
    advanceFrames(1);

    // Pushed with a fade: held before its first frame, during the fade and after it.
    HookScene* b = scene("B");
    director()->pushScene(engine::TransitionFade::create(0.5f, b));
    // The stack's entry is the fade, yet the scene it leads to counts as held, even before a frame
    // has entered it.
    EXPECT_TRUE(director()->holdsScene(b));
    EXPECT_FALSE(b->isRunning());
    advance(0.25f);
    EXPECT_TRUE(director()->holdsScene(b));
    advance(0.5f);
    EXPECT_TRUE(director()->holdsScene(b));
    EXPECT_TRUE(director()->holdsScene(a));  // under a pushed scene

    // Popped: leaving at once, although it stays on screen for the fade.
    director()->popScene();
    director()->replaceScene(engine::TransitionFade::create(0.5f, director()->getTopScene()));
    EXPECT_FALSE(director()->holdsScene(b));
    advance(0.25f);
    EXPECT_FALSE(director()->holdsScene(b));
    EXPECT_TRUE(director()->holdsScene(a));

    HookScene* c = scene("C");
    // The fade into A is only halfway, 0.25 s of 0.5 s, when C replaces it; A stops being held at
    // once, with no frame in between.
    director()->replaceScene(c);
    EXPECT_FALSE(director()->holdsScene(a));
    EXPECT_TRUE(director()->holdsScene(c));
    EXPECT_FALSE(director()->holdsScene(nullptr));
}

TEST_F(DirectorTest, WorkQueuedFromAnotherThreadRunsAtTheStartOfTheNextFrame) {
    director()->runWithScene(scene("A"));
    advanceFrames(1);
    int ran = 0;
    std::thread worker([this, &ran] {
        director()->getScheduler()->performFunctionInMainThread([&ran] { ++ran; });
    });
    // Joining first makes sure the work is already queued, so the zero below shows that queuing
    // alone does not run it.
    worker.join();
    EXPECT_EQ(ran, 0);
    advanceFrames(1);
    EXPECT_EQ(ran, 1);
    // A second frame shows that the work was taken off the queue and not repeated.
    advanceFrames(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(DirectorTest, FramesAreDrawnOnlyWhileSomethingMayChange) {
    std::unique_ptr<engine::RenderContext> context(engine::RenderContext::createOffscreen(640, 1136));
    ASSERT_NE(context, nullptr);
    director()->setRenderContext(context.get());
    HookScene* a = scene("A");
    director()->runWithScene(a);
    auto drawnIn = [this](int frames) {
        const unsigned long before = director()->getDrawnFrames();
        advanceFrames(frames);
        return director()->getDrawnFrames() - before;
    };
    EXPECT_EQ(drawnIn(1), 1u) << "the new scene";
    EXPECT_EQ(drawnIn(30), 0u) << "nothing moves";

    // An action is drawn on every frame it runs, and the one it ends on.
    engine::Node* node = engine::Node::create();
    a->addChild(node);
    node->runAction(engine::MoveBy::create(10 * kFrameSeconds, Vec2(10, 0)));
    // At least ten, because the frame on which the action ends may add one; the next ten must then
    // be idle.
    EXPECT_GE(drawnIn(10), 10u);
    EXPECT_EQ(drawnIn(10), 0u);

    // A touch, a key, a custom event, work from another thread, a redraw asked for: one frame each.
    const struct {
        const char* what;
        std::function<void()> happen;
    } changes[] = {
        {"touch", [this] { tap(Vec2(320, 568)); }},
        {"custom event", [this] { director()->getEventDispatcher()->dispatchCustomEvent("anything"); }},
        {"key press", [this] { (void)director()->getEventDispatcher()->dispatchKey(engine::KeyPress{}); }},
        {"work from another thread",
         [this] {
             std::thread worker([this] { director()->getScheduler()->performFunctionInMainThread([] {}); });
             worker.join();
         }},
        {"redraw asked for", [this] { director()->requestRedraw(); }},
        {"scene change", [this] { director()->replaceScene(scene("B")); }},
    };
    // Each pass ends with nothing left to draw, so the single frame counted in the next pass comes
    // from its own change.
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        change.happen();
        EXPECT_TRUE(director()->frameMayChange());
        EXPECT_EQ(drawnIn(5), 1u);
        EXPECT_FALSE(director()->frameMayChange());
    }
    // The context is destroyed when this test returns, so the director has to drop its pointer
    // first.
    director()->setRenderContext(nullptr);
}

TEST_F(DirectorTest, FramePixelsMapToDesignPointsWithLetterboxing) {
    // A frame twice as wide as the design aspect: bars left and right.
    director()->setFrameSize(1280 * 2, 1136);
    // The scale is the smaller of 2560 / 640 = 4 and 1136 / 1136 = 1, which leaves 1920 spare
    // pixels, 960 on each side.
    EXPECT_FLOAT_EQ(director()->getFrameScale(), 1.0f);
    EXPECT_FLOAT_EQ(director()->getFrameOffset().x, (2560 - 640) / 2.0f);

    Vec2 topLeft = director()->convertFrameToDesign(Vec2(960, 0));
    EXPECT_FLOAT_EQ(topLeft.x, 0);
    EXPECT_FLOAT_EQ(topLeft.y, 1136);
    // Frame y runs down from the top and design y up from the bottom: x is 100 + 960 = 1060, y is
    // 1136 - 36 = 1100.
    Vec2 there = director()->convertDesignToFrame(Vec2(100, 36));
    EXPECT_FLOAT_EQ(there.x, 1060);
    EXPECT_FLOAT_EQ(there.y, 1100);

    // Half the design size each way gives scale 0.5 and no bars, so 160 / 0.5 = 320 and (568 -
    // 284) / 0.5 = 568. The visible size stays in design points.
    director()->setFrameSize(320, 568);
    Vec2 middle = director()->convertFrameToDesign(Vec2(160, 284));
    EXPECT_FLOAT_EQ(middle.x, 320);
    EXPECT_FLOAT_EQ(middle.y, 568);
    EXPECT_EQ(director()->getVisibleSize(), engine::Size(640, 1136));
}

}  // namespace
