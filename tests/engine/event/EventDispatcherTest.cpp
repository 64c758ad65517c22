/*
 * Sends injected touches and named custom events through the director's dispatcher and compares
 * the order in which listeners were called. Touch listeners made by the fixture write their name
 * and phase to one shared log, which a test takes and empties after a gesture. Order comes from
 * the scene tree or from a fixed priority, and a listener's answer to the first phase decides
 * whether it gets the later ones. The tests also remove nodes and listeners, both between
 * dispatches and from inside callbacks. A derived fixture adds frame marks to the same log to show
 * how gestures and frames interleave.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessFixture.h"

namespace {

using engine::Event;
using engine::EventListenerTouchOneByOne;
using engine::Node;
using engine::Touch;
using engine::Vec2;
using engine::WeakRef;

// The listeners built here do not look at the touch position, so a node needs no size and the
// coordinates in most tests are arbitrary.
class EventDispatcherTest : public vornik::test::HeadlessTest {
protected:
    // Nodes are asked only while they are in a running scene, so the scene is started and given a
    // frame before a test adds to it.
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        advanceFrames(1);
    }
    engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

    /// A node in the scene with a listener that logs "<name>:<phase>" and claims when asked.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        // The returned pointer is borrowed: the dispatcher keeps the listener while it is
        // registered, so a caller that wants it after removal must hold its own reference.
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        // The name and the answer are captured by value because the callback outlives this call.
        // Returning true claims the touch; after false the listener hears nothing more of it.
        listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ":began");
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ":moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ":ended"); };
        listener->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }
    Node* addNode(Node* parent, int z = 0) {
        Node* node = Node::create();
        parent->addChild(node, z);
        return node;
    }
    // Swaps in an empty log, so the next expectation sees only what happened since this call.
    std::vector<std::string> takeLog() { return std::exchange(log, {}); }

    engine::Scene* scene = nullptr;
    std::vector<std::string> log;
};

// Drawing goes back, backChild, front, and asking goes the other way. A child's z of 5 counts only
// among its siblings, so it cannot lift backChild over front. backChild does not claim, and so it
// has no moved or ended entry.
TEST_F(EventDispatcherTest, FrontMostListenerIsAskedFirstAndClaimersGetTheRest) {
    Node* back = addNode(scene, 0);
    Node* front = addNode(scene, 1);
    Node* backChild = addNode(back, 5);  // drawn above its parent, still below `front`
    listen(back, "back", true, false);
    listen(front, "front", true, false);
    listen(backChild, "backChild", false, false);

    // The drag lasts a single frame, which is why each claimer logs one move.
    drag(Vec2(10, 10), Vec2(20, 10), 1.0f / 60.0f);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"front:began", "backChild:began", "back:began", "front:moved",
                                                   "back:moved", "front:ended", "back:ended"}));
}

TEST_F(EventDispatcherTest, ListenersDeepInTheTreeAreAskedInReverseDrawOrder) {
    // Draw order: a, a1, a1x, a2, b (z -1 sorts it before a), c, c1.
    Node* a = addNode(scene, 0);
    Node* a1 = addNode(a, 0);
    // Its parent a1 gets no listener, which shows that a node without one does not hide the
    // listeners beneath it.
    Node* a1x = addNode(a1, 0);
    Node* a2 = addNode(a, 3);
    Node* b = addNode(scene, -1);
    Node* c = addNode(scene, 0);
    // A negative z does not put a child under its own parent here: c1 is still asked before c.
    // Between siblings it does count, as with b, which falls behind a.
    Node* c1 = addNode(c, -2);
    Node* detached = Node::create();  // in no tree: never asked
    // The listeners are added in an order that matches neither the draw order nor its reverse, so
    // the expected log can only come from the tree.
    for (auto [node, name] : {std::pair{a2, "a2"}, {c1, "c1"}, {a, "a"}, {b, "b"}, {a1x, "a1x"}, {c, "c"}}) {
        listen(node, name, false, false);
    }
    listen(detached, "detached", false, false);
    tap(Vec2(1, 1));
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"c1:began", "c:began", "a2:began", "a1x:began", "a:began",
                                                   "b:began"}));

    // Moving a node among its siblings moves its listeners with it.
    a->setLocalZOrder(5);
    // The siblings now sort as b at -1, c at 0 and a at 5, so a and everything under it is asked
    // before c1 and c.
    tap(Vec2(1, 1));
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"a2:began", "a1x:began", "a:began", "c1:began", "c:began",
                                                   "b:began"}));
}

// Swallowing takes effect only together with a claim. The front listener has it set but answers
// false, so the touch goes on to the one behind.
TEST_F(EventDispatcherTest, SwallowingClaimerHidesTheTouchFromListenersBelow) {
    Node* back = addNode(scene, 0);
    Node* front = addNode(scene, 1);
    listen(back, "back", true, true);
    listen(front, "front", false, true);  // swallows only what it claims
    tap(Vec2(1, 1));
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"front:began", "back:began", "back:ended"}));

    Node* top = addNode(scene, 2);
    // This one claims as well as swallows, so neither front nor back is asked at all.
    listen(top, "top", true, true);
    tap(Vec2(1, 1));
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"top:began", "top:ended"}));
}

// Negative priorities come before the scene graph and positive ones after it, in rising order:
// -10, -5, then the nodes, then 5. Within the nodes, the notification node's tree is asked before
// the scene.
TEST_F(EventDispatcherTest, FixedPrioritiesSurroundTheSceneGraphAndNotificationNodeComesFirst) {
    auto fixed = [this](const std::string& name, int priority) {
        auto* listener = EventListenerTouchOneByOne::create();
        // The comma expression logs the name and then yields false, so no fixed listener claims
        // the touch and all the others are still asked.
        listener->onTouchBegan = [this, name](Touch*, Event*) { return log.push_back(name), false; };
        dispatcher()->addEventListenerWithFixedPriority(listener, priority);
    };
    fixed("late", 5);
    fixed("early", -5);
    fixed("earliest", -10);
    // Even a z of 100 does not lift a scene node over the notification node's child, which has z
    // 0.
    listen(addNode(scene, 100), "scene", false, false);
    Node* overlay = Node::create();
    engine::Director::getInstance()->setNotificationNode(overlay);
    listen(addNode(overlay), "overlay", false, false);

    tap(Vec2(1, 1));
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"earliest", "early", "overlay:began", "scene:began", "late"}));
}

TEST_F(EventDispatcherTest, ListenersOfRemovedOrNotRunningNodesAreNotCalled) {
    Node* removed = addNode(scene);
    listen(removed, "removed", true, false);
    WeakRef<Node> watch(removed);
    removed->removeFromParent();
    advanceFrames(1);  // its autorelease from create() runs out at the frame end
    EXPECT_FALSE(watch);

    // This node stays alive through the reference but is in no running tree, so it tests the
    // running state apart from deletion. It would claim the touch if it were asked.
    engine::RefPtr<Node> offTree(Node::create());
    listen(offTree.get(), "offTree", true, false);
    listen(addNode(scene), "live", false, false);

    tap(Vec2(1, 1));
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"live:began"}));
}

TEST_F(EventDispatcherTest, NodeMayRemoveItselfInsideItsOwnTouchCallback) {
    Node* below = addNode(scene, 0);
    Node* button = addNode(scene, 1);
    listen(below, "below", false, false);
    WeakRef<Node> watch(button);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    // Built by hand because the node has to leave in the middle of its own callback. Writing the
    // name after the removal would touch freed memory if the dispatcher did not hold the node
    // during the call.
    listener->onTouchEnded = [button, this](Touch*, Event*) {
        button->removeFromParent();
        button->setName("still alive");  // the dispatcher keeps it until the callback returns
        log.push_back("button:ended");
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
    advanceFrames(1);  // from here on only its parent holds the button

    tap(Vec2(1, 1));
    advanceFrames(1);
    EXPECT_FALSE(watch);
    // The button claims without logging and does not swallow, so the listener below is asked as
    // well. The second tap finds that one alone.
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"below:began", "button:ended"}));
    tap(Vec2(1, 1));
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"below:began"}));
}

TEST_F(EventDispatcherTest, EachTouchIdIsClaimedOnItsOwnAndOneListenerMayHoldTwo) {
    Node* view = addNode(scene);
    auto* listener = listen(view, "view", true, true);
    (void)listener;
    // Single finger steps are needed here, since the two touches must overlap: the first is lifted
    // while the second is still down.
    auto& fingers = touchInjector();
    fingers.down(0, Vec2(100, 100));
    fingers.down(1, Vec2(200, 100));
    fingers.move(1, Vec2(250, 100));
    fingers.up(0, Vec2(100, 100));
    // The log holds no touch ids, so a move wrongly delivered here would show up as a second moved
    // entry.
    fingers.move(0, Vec2(0, 0));  // already lifted: nothing
    fingers.up(1, Vec2(250, 100));
    EXPECT_EQ(takeLog(),
              (std::vector<std::string>{"view:began", "view:began", "view:moved", "view:ended", "view:ended"}));
}

TEST_F(EventDispatcherTest, CustomListenersRunInOrderAndRemovalDuringDispatchTakesEffectAtOnce) {
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference and reads it only
    // during the dispatch, after it has been set below.
    engine::EventListenerCustom* second = nullptr;
    dispatcher()->addCustomEventListener("answer", [&](engine::EventCustom* event) {
        calls.push_back("first:" + event->getEventName());
        dispatcher()->removeEventListener(second);
        dispatcher()->addCustomEventListener("answer", [&](engine::EventCustom*) { calls.push_back("added"); });
    });
    second = dispatcher()->addCustomEventListener("answer", [&](engine::EventCustom*) { calls.push_back("second"); });
    dispatcher()->addCustomEventListener("other", [&](engine::EventCustom*) { calls.push_back("other"); });

    dispatcher()->dispatchCustomEvent("answer");
    // The second listener was registered when the dispatch began and is still skipped, and the one
    // added on the way waits for a later dispatch.
    EXPECT_EQ(calls, (std::vector<std::string>{"first:answer"}));
    // The two are the first listener and the one it added.
    EXPECT_EQ(dispatcher()->countCustomEventListeners("answer"), 2u);

    calls.clear();
    // Removal goes by name, so the listener for the other event must survive it and still answer
    // below.
    dispatcher()->removeCustomEventListeners("answer");
    dispatcher()->dispatchCustomEvent("answer");
    dispatcher()->dispatchCustomEvent("other");
    EXPECT_EQ(calls, (std::vector<std::string>{"other"}));
    EXPECT_EQ(dispatcher()->countCustomEventListeners("answer"), 0u);
}

TEST_F(EventDispatcherTest, ListenerRemovingAllListenersOfItsNameWhileDispatchingIsSafe) {
    int calls = 0;
    for (int i = 0; i < 3; ++i) {
        dispatcher()->addCustomEventListener("confirm", [&](engine::EventCustom*) {
            // Whichever listener runs first removes itself and the other two, so the count stops
            // at 1. The callback has to survive its own removal until it returns.
            ++calls;
            dispatcher()->removeCustomEventListeners("confirm");
        });
    }
    dispatcher()->dispatchCustomEvent("confirm");
    EXPECT_EQ(calls, 1);
}

// A word puzzle's slots: many nodes with a listener each, most of them leaving one by one (the
// dispatcher's lists are compacted on the way), the rest still asked in their order.
TEST_F(EventDispatcherTest, ListenersLeftAfterManyRemovalsKeepTheirOrderAndTheirNodes) {
    constexpr int kNodes = 40;
    std::vector<Node*> nodes;
    // Held here: a listener that leaves the dispatcher is otherwise released with it.
    std::vector<engine::RefPtr<EventListenerTouchOneByOne>> listeners;
    for (int i = 0; i < kNodes; ++i) {
        // The index is also the z order, so touches are asked from the highest number down, while
        // custom listeners run in the order they were added, from the lowest up.
        nodes.push_back(addNode(scene, i));
        listeners.push_back(listen(nodes.back(), std::to_string(i), false, false));
    }
    std::vector<std::string> customCalls;
    std::vector<engine::EventListenerCustom*> custom;
    for (int i = 0; i < kNodes; ++i) {
        custom.push_back(dispatcher()->addCustomEventListener(
            "slot", [&customCalls, i](engine::EventCustom*) { customCalls.push_back(std::to_string(i)); }));
    }
    // Every node but 5, 17 and 30 goes, in turns by removal from the tree and by listener.
    std::vector<std::string> expectedTouch, expectedCustom;
    for (int i = 0; i < kNodes; ++i) {
        if (i == 5 || i == 17 || i == 30) {
            expectedCustom.push_back(std::to_string(i));
            continue;
        }
        // Even nodes leave the tree and must take their listener with them. Odd ones stay in the
        // scene and lose only the listener, so nodes that remain without one must not upset the
        // order.
        if (i % 2 == 0) {
            nodes[i]->removeFromParent();
        } else {
            dispatcher()->removeEventListener(listeners[i].get());
        }
        // Custom listeners belong to no node, so removing the node does not end them; each needs
        // its own removal.
        dispatcher()->removeEventListener(custom[i]);
        EXPECT_FALSE(listeners[i]->isRegistered()) << i;
    }
    for (const char* kept : {"30", "17", "5"}) expectedTouch.push_back(std::string(kept) + ":began");

    tap(Vec2(10, 10));
    EXPECT_EQ(takeLog(), expectedTouch);
    dispatcher()->dispatchCustomEvent("slot");
    EXPECT_EQ(customCalls, expectedCustom);
    EXPECT_EQ(dispatcher()->countCustomEventListeners("slot"), 3u);

    // A listener that left may come back, on another node; one still registered stays where it is.
    dispatcher()->addEventListenerWithSceneGraphPriority(listeners[1].get(), nodes[17]);
    dispatcher()->addEventListenerWithSceneGraphPriority(listeners[5].get(), nodes[30]);
    EXPECT_EQ(listeners[5]->getAssociatedNode(), nodes[5]) << "a registered listener is not added again";
    // Both listeners on node 17 go with it, its own and the returned one, so only 30 and 5 are
    // left to be asked.
    nodes[17]->removeFromParent();
    EXPECT_FALSE(listeners[1]->isRegistered()) << "it left with the node it came back on";
    tap(Vec2(10, 10));
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"30:began", "5:began"}));
    // Listener 5 must go with its first node, and node 30's own listener must not be affected by
    // the refused registration.
    nodes[5]->removeFromParent();
    EXPECT_TRUE(listeners[30]->isRegistered()) << "another node's listener stays";
    EXPECT_FALSE(listeners[5]->isRegistered());
}

// While disabled, the dispatcher drops the whole tap, yet the listener stays registered: after
// enabling it again, a new tap arrives without adding anything.
TEST_F(EventDispatcherTest, DisabledDispatcherDeliversNoTouches) {
    listen(addNode(scene), "node", true, false);
    dispatcher()->setEnabled(false);
    tap(Vec2(1, 1));
    EXPECT_TRUE(log.empty());
    dispatcher()->setEnabled(true);
    tap(Vec2(1, 1));
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"node:began", "node:ended"}));
}

// A test's per-frame checks see every frame a gesture runs, each before the gesture's next move.
class GestureFramesTest : public EventDispatcherTest {
protected:
    // Frame marks go into the same log as the touch phases, so their order against each other can
    // be compared directly.
    void afterFrame() override { log.push_back("frame"); }
};

TEST_F(GestureFramesTest, EveryFrameOfADragOrAPinchIsFollowedByTheFrameChecks) {
    Node* node = addNode(scene);
    listen(node, "node", true, false);
    // Throws away the marks of frames run during set-up, which would otherwise stand before the
    // first touch.
    takeLog();
    // A drag of 2/60 s runs two frames. Each frame is marked before the move that follows it, and
    // the lift comes straight after the last move with no frame between them.
    drag(Vec2(100, 100), Vec2(200, 200), 2.0f / 60.0f);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"node:began", "frame", "node:moved", "frame", "node:moved", "node:ended"}));
    pinch(Vec2(320, 568), 2.0f);
    const std::vector<std::string> pinchLog = takeLog();
    // The number of moves in a pinch is left open; what counts is one mark for each of its frames
    // and that the final entry is a lifted finger, with no frame run after it.
    EXPECT_EQ(std::count(pinchLog.begin(), pinchLog.end(), "frame"), engine::TouchInjector::kPinchFrames);
    EXPECT_EQ(pinchLog.back(), "node:ended");
}

}  // namespace
