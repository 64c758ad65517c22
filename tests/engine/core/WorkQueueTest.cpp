#include "engine/core/WorkQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

using engine::WorkQueue;

namespace {

using namespace std::chrono_literals;

/// What happened to each job, in the order it happened.
struct Journal {
    std::mutex mutex;
    std::vector<int> ran;
    std::vector<int> cancelled;

    void add(std::vector<int>& list, int job) {
        std::lock_guard lock(mutex);
        list.push_back(job);
    }
};

/// Job 0 waits for the gate before it finishes, so the jobs behind it stay queued.
struct GatedQueue {
    Journal journal;
    std::promise<void> started;
    std::promise<void> gate;
    std::shared_future<void> gateOpen = gate.get_future().share();
    WorkQueue<int> queue{[this](int& job) {
                             if (job == 0) {
                                 started.set_value();
                                 gateOpen.wait();
                             }
                             journal.add(journal.ran, job);
                         },
                         [this](int& job) { journal.add(journal.cancelled, job); }};

    void pushBlockedFirstAndThen(int more) {
        queue.push(0);
        started.get_future().wait();
        for (int job = 1; job <= more; ++job) {
            queue.push(job);
        }
    }
};

bool waitUntilIdle(const WorkQueue<int>& queue) {
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (queue.pending() != 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

TEST(WorkQueueTest, RunsJobsInOrderAndCountsTheRunningOneAsPending) {
    GatedQueue gated;
    gated.pushBlockedFirstAndThen(3);
    EXPECT_EQ(gated.queue.pending(), 4u);  // three queued and the one running
    gated.gate.set_value();
    ASSERT_TRUE(waitUntilIdle(gated.queue));
    gated.queue.stop();
    EXPECT_EQ(gated.journal.ran, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(gated.journal.cancelled.empty());
}

TEST(WorkQueueTest, StopFinishesTheRunningJobAndCancelsEachQueuedOneOnce) {
    GatedQueue gated;
    gated.pushBlockedFirstAndThen(3);
    std::thread stopper([&gated] { gated.queue.stop(); });
    std::this_thread::sleep_for(20ms);  // lets the stopper raise the flag before job 0 ends
    gated.gate.set_value();
    stopper.join();
    // Whatever the timing, every job is either run or cancelled, exactly once, in order:
    // the running one always finishes; the worker takes no job once it is told to stop.
    std::vector<int> all = gated.journal.ran;
    all.insert(all.end(), gated.journal.cancelled.begin(), gated.journal.cancelled.end());
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_FALSE(gated.journal.ran.empty());
    EXPECT_EQ(gated.journal.ran.front(), 0);
    EXPECT_EQ(gated.queue.pending(), 0u);
    gated.queue.stop();  // again, as the destructor does: nothing is cancelled twice
    EXPECT_EQ(gated.journal.ran.size() + gated.journal.cancelled.size(), 4u);
}

TEST(WorkQueueTest, AJobPushedAfterStopIsCancelledByTheNextStop) {
    GatedQueue gated;
    gated.queue.stop();
    gated.queue.push(7);
    EXPECT_EQ(gated.queue.pending(), 1u);
    gated.queue.stop();
    EXPECT_TRUE(gated.journal.ran.empty());
    EXPECT_EQ(gated.journal.cancelled, (std::vector<int>{7}));
}

}  // namespace
