/*
 * Checks what keeps a reference-counted object alive, watching it through a WeakRef that turns
 * false once the object is destroyed. The autorelease pool gives up its references at frame end or
 * on clear(), so whatever must survive is held by a RefPtr or a parent. A last test covers seeded
 * random draws.
 */
#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "support/HeadlessFixture.h"

namespace {

using engine::Node;
using engine::RefPtr;
using engine::WeakRef;

class RefTest : public vornik::test::HeadlessTest {};

TEST_F(RefTest, AutoreleasedNodeNobodyRetainsIsFreedAtFrameEnd) {
    WeakRef<Node> orphan(Node::create());
    WeakRef<Node> kept;
    RefPtr<Node> owner(Node::create());
    kept = WeakRef<Node>(owner.get());

    ASSERT_TRUE(orphan);
    advanceFrames(1);

    EXPECT_FALSE(orphan);
    EXPECT_EQ(orphan.get(), nullptr);
    ASSERT_TRUE(kept);
    // The pool's reference went with the frame, so the owner's is the last one.
    EXPECT_EQ(owner->getReferenceCount(), 1u);
    owner.reset();
    EXPECT_FALSE(kept);
}

TEST_F(RefTest, ChildrenLiveAsLongAsTheirParentHoldsThem) {
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    WeakRef<Node> watch(child);
    parent->addChild(child);
    advanceFrames(1);
    ASSERT_TRUE(watch);

    parent->removeChild(child);
    // The parent held the last reference, so the child goes at once, without waiting for a frame.
    EXPECT_FALSE(watch);
}

TEST_F(RefTest, ObjectsAutoreleasedWhileDrainingWaitForTheNextDrain) {
    // A node whose destruction hands another node to the pool, as a parent releasing a
    // child that something else had autoreleased would.
    struct Chained : Node {
        Node* next = nullptr;
        ~Chained() override { next->autorelease(); }
    };
    struct Plain : Node {};
    auto* first = new Chained();
    first->next = new Plain();  // handed to the pool by first's destructor
    WeakRef<Node> second(first->next);
    first->autorelease();

    // Destroys first, whose destructor adds second to the pool during this very drain.
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_TRUE(second);
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_FALSE(second);
}

TEST(RandomTest, SameSeedGivesSameDrawsWithinBounds) {
    auto draws = [] {
        // Reseeding inside the lambda restarts the series for both calls.
        engine::setRandomSeed(7);
        std::vector<int> values;
        for (int i = 0; i < 50; ++i) values.push_back(engine::randomInt(-3, 3));
        return values;
    };
    std::vector<int> first = draws();
    EXPECT_EQ(first, draws());
    for (int v : first) {
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
    }
}

}  // namespace
