/*
 * Runs timed, instant and repeating actions on nodes of a live headless scene and checks
 * positions, callbacks and running counts after a known amount of game time. The fixture puts one
 * scene on the director and one empty node in it. A test starts actions on a node, moves the clock
 * on by frames, by seconds or by passing a frame length straight to the director, then reads the
 * result. Stopping, node removal and nodes outside the tree are covered too, because each of them
 * decides whether a started action goes on. The small images differ in size, so a sprite's width
 * tells which one it shows.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/HeadlessFixture.h"

namespace {

using engine::CallFunc;
using engine::DelayTime;
using engine::MoveBy;
using engine::Node;
using engine::RefPtr;
using engine::Sequence;
using engine::Vec2;
using engine::WeakRef;

// A red 1x1 PNG.
const std::vector<uint8_t> kPng1 = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4,
    0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
    0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
    0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// A red 2x2 PNG.
const std::vector<uint8_t> kPng2 = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72, 0xb6, 0x0d,
    0x24, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
    0x1f, 0x84, 0x19, 0x60, 0x0c, 0x00, 0x47, 0xca, 0x07, 0xf9, 0x67, 0x59, 0x6e, 0xb7, 0x00, 0x00,
    0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// A red 3x3 PNG.
const std::vector<uint8_t> kPng3 = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06, 0x00, 0x00, 0x00, 0x56, 0x28, 0xb5,
    0xbf, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0,
    0x1f, 0x86, 0x19, 0x70, 0x72, 0x00, 0x5d, 0xd7, 0x11, 0xef, 0xdc, 0x4f, 0x31, 0x10, 0x00, 0x00,
    0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

// Both pointers are plain borrowed ones: the node lives through its parent, so a test that removes
// it must watch it through a WeakRef and not use the member again.
class ActionTest : public vornik::test::HeadlessTest {
protected:
    // The setup frame runs before the node exists and does not go through frame(), so the counter
    // still reads 0 when a test starts its first action.
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        advanceFrames(1);
        node = Node::create();
        scene->addChild(node);
    }
    /// Counts frames run since the action started.
    void frame() {
        // Counting before the frame runs lets a callback fired inside it read that frame's own
        // number, 1 for the first.
        ++frames;
        advanceFrames(1);
    }

    engine::Scene* scene = nullptr;
    Node* node = nullptr;
    int frames = 0;
};

// At 60 frames a second, 1.0 s + 0.4 s is 84 frames. The check on both sides of that frame catches
// a sequence that ends early as well as one that rounding makes a frame late.
TEST_F(ActionTest, SequenceOfOnePointFourSecondsCompletesOnFrame84) {
    int doneOnFrame = 0;
    node->runAction(Sequence::create(DelayTime::create(1.0f), DelayTime::create(0.4f),
                                     CallFunc::create([&] { doneOnFrame = frames; })));
    while (frames < 83) frame();
    EXPECT_EQ(doneOnFrame, 0);
    // After 83 frames, about 1.383 s, the second delay is still under way, so the whole sequence
    // counts as one running action.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frame();
    EXPECT_EQ(doneOnFrame, 84);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, LeftoverTimeFlowsIntoTheNextActionOfASequence) {
    node->runAction(Sequence::create(MoveBy::create(0.25f, Vec2(100, 0)), MoveBy::create(0.25f, Vec2(100, 0))));
    // The main loop is called with hand-picked frame lengths, because the frame must end in the
    // middle of the second move.
    auto* director = engine::Director::getInstance();
    director->mainLoop(0.1f);
    director->mainLoop(0.1f);
    director->mainLoop(0.1f);  // 0.05 s past the first move
    // After 0.3 s the first move has given its 100, and the 0.05 s left over is a fifth of the
    // second move's 0.25 s, so 20 more. Dropping the leftover would give 100 here.
    EXPECT_NEAR(node->getPositionX(), 120.0f, 1e-3);
    director->mainLoop(0.2f);
    EXPECT_NEAR(node->getPositionX(), 200.0f, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Three actions of equal length run side by side on one node, each changing its own property.
// Halfway values get a tolerance where they are floats, while end values are compared exactly.
TEST_F(ActionTest, TimedActionsReachTheirEndValuesExactly) {
    node->setOpacity(200);
    node->runAction(engine::MoveTo::create(0.5f, Vec2(30, 40)));
    node->runAction(engine::ScaleTo::create(0.5f, 2.0f, 3.0f));
    node->runAction(engine::FadeOut::create(0.5f));
    advance(0.25f);
    EXPECT_NEAR(node->getPositionX(), 15.0f, 1e-3);
    EXPECT_NEAR(node->getScaleY(), 2.0f, 1e-3);
    // Fading starts from the opacity the node has, so half of the way from 200 to 0 is 100.
    // Starting from full opacity would give a different number.
    EXPECT_EQ(node->getOpacity(), 100);
    advance(0.25f);
    EXPECT_EQ(node->getPosition(), Vec2(30, 40));
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getScaleY(), 3.0f);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatRunsItsCountAndRepeatForeverUntilStopped) {
    int repeated = 0;
    int forever = 0;
    node->runAction(engine::Repeat::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++repeated; })), 3));
    // runAction hands back the action it started, and that pointer is what stopAction needs later.
    // It stays usable here because an endless action is still running when it is stopped.
    engine::Action* endless = node->runAction(engine::RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++forever; }))));
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);

    advance(1.0f);
    // Three rounds of 0.1 s are over after 0.3 s, and the finished Repeat leaves the node. The
    // endless one fires ten times in the same second.
    EXPECT_EQ(repeated, 3);
    EXPECT_EQ(forever, 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    node->stopAction(endless);
    advance(1.0f);
    EXPECT_EQ(forever, 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, StoppingByTagAndAllLeavesTheRestAlone) {
    engine::Action* tagged = MoveBy::create(1.0f, Vec2(10, 0));
    tagged->setTag(7);
    node->runAction(tagged);
    node->runAction(DelayTime::create(1.0f));
    node->runAction(DelayTime::create(1.0f));
    // The tagged move is stopped before a single frame has run, so the position below must be
    // exactly 0 even after a full second.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    advance(1.0f);
    EXPECT_EQ(node->getPositionX(), 0.0f);

    node->runAction(DelayTime::create(1.0f));
    node->runAction(DelayTime::create(1.0f));
    node->stopAllActions();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A page typed letter by letter: many actions on one node, ending on the same frame. Those
// left after stops by tag and by action still run in the order they were started, and of two
// with one tag, the one started first is stopped.
TEST_F(ActionTest, ManyActionsOnOneNodeRunInStartOrderAfterStopsAmongThem) {
    constexpr int kLetters = 30;
    std::vector<int> shown;
    // Borrowed pointers, each used below only while its action is still running: the multiples of
    // 3 are stopped once, and number 1 is handed on while active.
    std::vector<engine::Action*> letters;
    for (int i = 0; i < kLetters; ++i) {
        engine::Action* letter =
            Sequence::create(DelayTime::create(0.5f), CallFunc::create([&shown, i] { shown.push_back(i); }));
        // The other letters get a tag of their own, such as 104 for letter 4, so a stop by tag 3
        // can hit only the three that share it.
        letter->setTag(i % 10 == 3 ? 3 : 100 + i);  // 3, 13 and 23 share a tag
        letters.push_back(node->runAction(letter));
    }
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(DelayTime::create(5.0f));

    std::vector<int> expected;
    for (int i = 0; i < kLetters; ++i) {
        // Stops the ten multiples of 3 from among their neighbours. With 13 also left out, 19 of
        // the 30 letters are expected: 1, 2, 4, 5 and so on, with 23 still there although it has
        // the shared tag.
        if (i % 3 == 0) node->stopAction(letters[i]);
        if (i % 3 != 0 && i != 13) expected.push_back(i);
    }
    node->stopActionByTag(3);  // 3 went already; 13 is the first of the tag still running
    EXPECT_EQ(node->getNumberOfRunningActions(), expected.size());
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);

    // Started again on another node, an action leaves the first one.
    other->runAction(letters[1]);
    // The first expected entry is letter 1, the one just moved to the other node, which leaves 18
    // on this one.
    expected.erase(expected.begin());
    EXPECT_EQ(node->getNumberOfRunningActions(), expected.size());
    EXPECT_EQ(other->getNumberOfRunningActions(), 2u);

    // 0.6 s is past the letters' 0.5 s delay but far from the other node's 5 s one, so that delay
    // is the single action left at the end.
    advance(0.6f);
    expected.insert(expected.end(), 1);  // restarted last, it comes last
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, NodeMayRemoveItselfFromItsOwnActionCallback) {
    WeakRef<Node> watch(node);
    int after = 0;
    // A local copy lets the lambda hold the node's address by value, without reaching through the
    // fixture.
    Node* self = node;
    node->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([self] {
                                         self->removeFromParent();
                                         self->setTag(1);  // still alive inside its callback
                                     }),
                                     CallFunc::create([&after] { ++after; })));
    advance(0.1f);
    EXPECT_FALSE(watch);
    // Leaving the tree ends the node's actions, so the sequence does not go on to its next step
    // although that step takes no time.
    EXPECT_EQ(after, 0);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Same outcome as removal from a callback, but through the ready-made action: at 0.1 s the node is
// still there, at 0.2 s it is gone and the step behind the removal has not run.
TEST_F(ActionTest, RemoveSelfEndsTheSequenceAndFreesTheNode) {
    WeakRef<Node> watch(node);
    int after = 0;
    node->runAction(Sequence::create(DelayTime::create(0.2f), engine::RemoveSelf::create(),
                                     CallFunc::create([&after] { ++after; })));
    advance(0.1f);
    EXPECT_TRUE(watch);
    advance(0.1f);
    EXPECT_FALSE(watch);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionTest, ActionsWaitWhileTheirNodeIsNotRunning) {
    // The RefPtr owns the node while it has no parent; without it nothing would keep the node
    // alive through the frames below.
    RefPtr<Node> loose(Node::create());
    loose->runAction(MoveBy::create(0.5f, Vec2(50, 0)));
    advance(1.0f);
    EXPECT_EQ(loose->getPositionX(), 0.0f);
    scene->addChild(loose.get());
    advance(0.5f);
    // The second spent outside the scene does not count: the move begins from 0 once the node is
    // added and needs its full 0.5 s to cover 50.
    EXPECT_EQ(loose->getPositionX(), 50.0f);
}

TEST_F(ActionTest, AnimateShowsEachFrameInTurnAndRestoresTheOriginalWhenAsked) {
    std::string dir = environment().dataDir();
    auto* files = engine::FileUtils::getInstance();
    ASSERT_TRUE(files->writeDataToFile(kPng1, dir + "base.png"));
    ASSERT_TRUE(files->writeDataToFile(kPng2, dir + "frame2.png"));
    ASSERT_TRUE(files->writeDataToFile(kPng3, dir + "frame3.png"));
    engine::Sprite* sprite = engine::Sprite::create(dir + "base.png");
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);

    // Restoring goes first because it leaves the sprite on base.png for the second pass. The other
    // way round, the sprite would start the restoring pass on frame3.png and return to a width of
    // 3, not 1.
    for (bool restore : {true, false}) {
        SCOPED_TRACE(restore);
        engine::Animation* animation =
            engine::Animation::create({dir + "frame2.png", dir + "missing.png", dir + "frame3.png"}, 0.1f, 2);
        ASSERT_EQ(animation->getFrames().size(), 2u);  // the missing frame is skipped
        animation->setRestoreOriginalFrame(restore);
        sprite->runAction(engine::Animate::create(animation));

        // The sprite names the frame it shows, for dumps.
        auto width = [sprite] { return sprite->getContentSize().width; };
        // One extra frame keeps the later checks just past each 0.1 s boundary: about 0.017, 0.117
        // and 0.217 s. Two loops of two frames last 0.4 s, so the last check, at about 0.417 s,
        // finds the animation over.
        advanceFrames(1);
        EXPECT_EQ(width(), 2.0f);
        EXPECT_EQ(sprite->getDescriptionImage(), dir + "frame2.png");
        advance(0.1f);
        EXPECT_EQ(width(), 3.0f);
        EXPECT_EQ(sprite->getDescriptionImage(), dir + "frame3.png");
        advance(0.1f);
        EXPECT_EQ(width(), 2.0f);  // second loop
        EXPECT_EQ(sprite->getDescriptionImage(), dir + "frame2.png");
        advance(0.2f);
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(width(), restore ? 1.0f : 3.0f);
        EXPECT_EQ(sprite->getFileName(), dir + (restore ? "base.png" : "frame3.png"));
    }
}

}  // namespace
