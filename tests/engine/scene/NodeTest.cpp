/*
 * Covers the scene tree's basic rules: child order, geometry, lifecycle hooks, and what removal
 * does to actions and listeners. Tests about hooks, actions or listeners first get a running
 * scene, because adding a node to one is what enters the node; the others work on loose nodes held
 * by a RefPtr. Nodes that log their hooks share the fixture's vector, so the order between parent
 * and child can be read from one list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessFixture.h"

namespace {

using engine::Node;
using engine::RefPtr;
using engine::Vec2;

/// Records its lifecycle hooks into a shared log as "<name>:<hook>".
class HookNode : public Node {
public:
    static HookNode* create(const std::string& name, std::vector<std::string>* log) {
        auto* node = engine::createNode<HookNode>();
        node->setName(name);
        node->log_ = log;
        return node;
    }
    // Logs before calling the base, which passes the call on to the children, so a parent's entry
    // comes before theirs. The finish hook does the same.
    void onEnter() override {
        log_->push_back(getName() + ":enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back(getName() + ":finish");
        Node::onEnterTransitionDidFinish();
    }
    // Logs after the base call, so the children's exits are recorded before the parent's.
    void onExit() override {
        Node::onExit();
        log_->push_back(getName() + ":exit");
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

class NodeTest : public vornik::test::HeadlessTest {
protected:
    engine::Scene* runScene() {
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // The scene starts running with the next frame, and until then nodes added to it would not
        // be entered.
        advanceFrames(1);
        return scene;
    }

    std::vector<std::string> log;
};

TEST_F(NodeTest, ChildrenDrawInZOrderWithInsertionOrderBreakingTies) {
    RefPtr<Node> parent(Node::create());
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    parent->addChild(d, 0);
    // Sorted by z: b at -1, d at 0, then a and c, which tie at 1 and keep the order they were
    // added in.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, d, a, c}));

    // The new order shows at once, without a frame in between.
    b->setLocalZOrder(5);
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{d, a, c, b}));
}

TEST_F(NodeTest, GeometryFollowsAnchorScaleAndParents) {
    RefPtr<Node> parent(Node::create());
    parent->setPosition(100, 200);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setContentSize(engine::Size(40, 20));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(10, 10);
    parent->addChild(child);

    // In the parent's space the anchor takes half the size off the position: 10 - 20 = -10 and 10
    // - 10 = 0.
    engine::Rect local = child->getBoundingBox();
    EXPECT_FLOAT_EQ(local.origin.x, -10);
    EXPECT_FLOAT_EQ(local.origin.y, 0);
    EXPECT_FLOAT_EQ(local.size.width, 40);

    // The parent doubles lengths and then shifts: 100 + 2 * -10 = 80 and 200 + 2 * 0 = 200, with
    // the size 40 x 20 becoming 80 x 40.
    engine::Rect world = child->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(world.origin.x, 80);
    EXPECT_FLOAT_EQ(world.origin.y, 200);
    EXPECT_FLOAT_EQ(world.size.width, 80);
    EXPECT_FLOAT_EQ(world.size.height, 40);

    // Node space starts at the child's lower left corner, not its anchor. The point is (10, 10)
    // for the parent, and taking off the corner (-10, 0) gives (20, 10).
    Vec2 inside = child->convertToNodeSpace(Vec2(120, 220));
    EXPECT_FLOAT_EQ(inside.x, 20);
    EXPECT_FLOAT_EQ(inside.y, 10);
    Vec2 back = child->convertToWorldSpace(inside);
    EXPECT_FLOAT_EQ(back.x, 120);
    EXPECT_FLOAT_EQ(back.y, 220);

    // Layers ignore their anchor for positioning until told otherwise.
    engine::Layer* layer = engine::Layer::create();
    layer->setPosition(5, 5);
    EXPECT_FLOAT_EQ(layer->getBoundingBox().origin.x, 5);
    // Scaling stays about the anchor (the centre), as for a popup that pops in.
    layer->setScale(0.5f);
    // The layer is 640 wide, so halving it about its centre moves the left edge in by 160.
    EXPECT_FLOAT_EQ(layer->getBoundingBox().origin.x, 5 + 160);
    EXPECT_FLOAT_EQ(layer->getBoundingBox().size.width, 320);
    layer->setIgnoreAnchorPointForPosition(false);
    // Position now places the centre, and half of the scaled width of 320 lies to its left.
    EXPECT_FLOAT_EQ(layer->getBoundingBox().origin.x, 5 - 160);
}

TEST_F(NodeTest, EnterAndExitReachTheSubtreeInOrder) {
    engine::Scene* scene = runScene();
    HookNode* parent = HookNode::create("parent", &log);
    parent->addChild(HookNode::create("child", &log));

    scene->addChild(parent);
    EXPECT_EQ(log, (std::vector<std::string>{"parent:enter", "child:enter", "parent:finish", "child:finish"}));
    EXPECT_TRUE(parent->getChildren().front()->isRunning());

    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"child:exit", "parent:exit"}));
}

TEST_F(NodeTest, ChildAddedByAnEnterHookIsEnteredOnce) {
    struct Spawner : Node {
        std::vector<std::string>* log = nullptr;
        void onEnter() override {
            Node::onEnter();
            // The child arrives while its parent is still being entered, so it could be entered
            // both by addChild and by the pass over the children. It must happen once.
            addChild(HookNode::create("spawned", log));
        }
    };
    engine::Scene* scene = runScene();
    auto* spawner = engine::createNode<Spawner>();
    spawner->log = &log;
    scene->addChild(spawner);
    EXPECT_EQ(std::count(log.begin(), log.end(), "spawned:enter"), 1);
}

TEST_F(NodeTest, RemovalStopsActionsAndListenersOfTheWholeSubtree) {
    engine::Scene* scene = runScene();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    // The action and the listener belong to the child while the parent is what gets removed, so
    // the cleanup has to reach down the tree.
    child->runAction(engine::MoveBy::create(1.0f, Vec2(100, 0)));
    int calls = 0;
    auto* listener = engine::EventListenerCustom::create("ping", [&calls](engine::EventCustom*) { ++calls; });
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(listener, child);

    // Keeps the parent, and the child through it, alive for the checks after the scene lets go of
    // them.
    RefPtr<Node> keep(parent);
    parent->removeFromParent();
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(listener->isRegistered());
    dispatcher->dispatchCustomEvent("ping");
    EXPECT_EQ(calls, 0);

    // Removed without cleanup, the node keeps its actions for when it is added again.
    Node* mover = Node::create();
    scene->addChild(mover);
    mover->runAction(engine::MoveBy::create(1.0f, Vec2(100, 0)));
    RefPtr<Node> keepMover(mover);
    mover->removeFromParentAndCleanup(false);
    EXPECT_EQ(mover->getNumberOfRunningActions(), 1u);
    advance(0.5f);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 0);  // paused while off the tree
    scene->addChild(mover);
    // The action still has its full second to run, because the half second off the tree did not
    // count.
    advance(1.0f);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 100);
}

TEST_F(NodeTest, AddingAChildThatAlreadyHasAParentIsRefused) {
    RefPtr<Node> first(Node::create());
    RefPtr<Node> second(Node::create());
    Node* child = Node::create();
    first->addChild(child);
    second->addChild(child);
    // The child stays where it was: the second call changes neither parent.
    EXPECT_EQ(child->getParent(), first.get());
    EXPECT_EQ(second->getChildrenCount(), 0u);
}

TEST_F(NodeTest, ClassNameIsTheMostDerivedWithoutNamespace) {
    EXPECT_EQ(engine::Scene::create()->getClassName(), "Scene");
    EXPECT_EQ(engine::LayerColor::create(engine::Color4B::BLACK)->getClassName(), "LayerColor");
    // The null log is fine here because the node is never entered, so no hook uses it.
    EXPECT_EQ(HookNode::create("x", nullptr)->getClassName(), "HookNode");
}

}  // namespace
