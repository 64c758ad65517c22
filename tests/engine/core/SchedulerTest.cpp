/*
 * Checks the scheduler's two jobs: running functions queued from other threads, and calling update
 * on the nodes that asked for it. Both keep one rule: work added during a pass waits for the next
 * pass. The update tests share the director's scheduler, which the fixture resets around each
 * test, and count probe references by hand, so a probe leaves with onExit and then release.
 */
#include "engine/core/Scheduler.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

using engine::Director;
using engine::Node;
using engine::Scheduler;

namespace {

// Order is checked within each thread's own list, as nothing fixes how the threads interleave.
TEST(SchedulerQueueTest, RunsFunctionsFromEveryThreadInTheOrderEachQueuedThem) {
    Scheduler scheduler;
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&scheduler, &seen, t] {
            for (int i = 0; i < kEach; ++i) {
                // The queued function runs later, in the drain on the test's thread, so the lists
                // need no lock.
                scheduler.performFunctionInMainThread([&seen, t, i] { seen[t].push_back(i); });
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    // Joining first makes the count final: 4 x 500 = 2000 queued, none run yet.
    EXPECT_EQ(scheduler.pendingFunctions(), static_cast<size_t>(kThreads * kEach));
    scheduler.runFunctionsFromOtherThreads();
    EXPECT_EQ(scheduler.pendingFunctions(), 0u);
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach));
        EXPECT_TRUE(std::is_sorted(seen[t].begin(), seen[t].end()));
    }
}

TEST(SchedulerQueueTest, FunctionsQueuedWhileRunningWaitForTheNextDrain) {
    Scheduler scheduler;
    std::vector<std::string> order;
    scheduler.performFunctionInMainThread([&] {
        order.push_back("first");
        scheduler.performFunctionInMainThread([&] { order.push_back("queued while running"); });
    });
    scheduler.performFunctionInMainThread({});  // an empty function is ignored
    scheduler.runFunctionsFromOtherThreads();
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    // The drain took only what was queued when it began. Otherwise a function that queues itself
    // again would keep it from ever ending.
    EXPECT_EQ(scheduler.pendingFunctions(), 1u);
    scheduler.runFunctionsFromOtherThreads();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "queued while running"}));
}

/// Counts its updates and runs a hook from inside update().
class UpdateProbe : public Node {
public:
    static UpdateProbe* create() { return engine::createNode<UpdateProbe>(); }
    void update(float dt) override {
        ++updates;
        lastDt = dt;
        // The hook may destroy this probe, so no member is touched after it.
        if (onUpdate) {
            onUpdate();
        }
    }
    int updates = 0;
    float lastDt = 0;
    std::function<void()> onUpdate;
};

class SchedulerUpdateTest : public ::testing::Test {
protected:
    void SetUp() override { Director::resetInstance(); }
    void TearDown() override { Director::resetInstance(); }

    /// A running probe whose only reference belongs to the test.
    static UpdateProbe* runningProbe() {
        // The probe is autoreleased at creation. Retaining it before the pool is cleared leaves
        // exactly one reference; in the other order it would be freed here. Calling onEnter by
        // hand makes it running without a scene.
        UpdateProbe* probe = UpdateProbe::create();
        probe->retain();
        engine::AutoreleasePool::getInstance().clear();
        probe->onEnter();
        probe->scheduleUpdate();
        return probe;
    }

    Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
};

TEST_F(SchedulerUpdateTest, UpdatesRunningScheduledNodesOnly) {
    UpdateProbe* running = runningProbe();
    UpdateProbe* idle = UpdateProbe::create();
    idle->retain();
    engine::AutoreleasePool::getInstance().clear();
    idle->scheduleUpdate();  // scheduled but never entered a running scene
    running->scheduleUpdate();  // twice is once

    scheduler()->update(0.25f);
    EXPECT_EQ(running->updates, 1);
    EXPECT_FLOAT_EQ(running->lastDt, 0.25f);
    EXPECT_EQ(idle->updates, 0);

    // One call is enough to undo both scheduleUpdate calls.
    running->unscheduleUpdate();
    scheduler()->update(0.25f);
    EXPECT_EQ(running->updates, 1);
    running->onExit();
    running->release();
    idle->release();
}

// The first probe's hook changes the probes behind it while the walk is under way. The survivor
// stands last to show that the walk gets past both the unscheduled and the freed entry.
TEST_F(SchedulerUpdateTest, NodesUnscheduledOrDestroyedDuringTheWalkAreSkipped) {
    UpdateProbe* first = runningProbe();
    UpdateProbe* unscheduled = runningProbe();
    UpdateProbe* destroyed = runningProbe();
    UpdateProbe* survivor = runningProbe();
    first->onUpdate = [&] {
        unscheduled->unscheduleUpdate();
        destroyed->onExit();
        destroyed->release();  // the last reference: the node is gone
        destroyed = nullptr;
    };

    scheduler()->update(0.1f);
    EXPECT_EQ(first->updates, 1);
    EXPECT_EQ(unscheduled->updates, 0);
    EXPECT_EQ(survivor->updates, 1);
    EXPECT_FALSE(scheduler()->isScheduled(unscheduled));

    // The hook must go before the next walk, since it would now call onExit through the null
    // destroyed pointer.
    first->onUpdate = nullptr;
    scheduler()->update(0.1f);
    EXPECT_EQ(first->updates, 2);
    EXPECT_EQ(survivor->updates, 2);
    for (UpdateProbe* probe : {first, unscheduled, survivor}) {
        probe->onExit();
        probe->release();
    }
}

TEST_F(SchedulerUpdateTest, NodeScheduledDuringTheWalkStartsNextFrameAndANodeMayDestroyItself) {
    UpdateProbe* parent = runningProbe();
    UpdateProbe* late = nullptr;
    parent->onUpdate = [&] {
        // The hook runs on every update of the parent, but only the first may create the probe.
        if (late == nullptr) {
            late = runningProbe();
        }
    };
    scheduler()->update(0.1f);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->updates, 0);
    scheduler()->update(0.1f);
    EXPECT_EQ(late->updates, 1);

    // Dropping its own last reference inside update() must not pull the node away mid-call.
    late->onUpdate = [&] {
        late->onExit();
        late->release();
    };
    scheduler()->update(0.1f);
    EXPECT_EQ(parent->updates, 3);
    parent->onExit();
    parent->release();
}

}  // namespace
