#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class Node;

/// Per-frame updates of nodes and the thread-safe run-on-main-thread queue.
/// Nodes may schedule, unschedule or be destroyed while update() walks them: an
/// unscheduled node is only blanked during the walk and the list is compacted afterwards,
/// and a node scheduled during the walk gets its first update on the next frame.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Queues fn to run on the main thread at the start of the next frame. Safe from any thread.
    void performFunctionInMainThread(std::function<void()> fn);
    /// Runs everything queued so far (functions queued meanwhile wait for the next frame).
    void runFunctionsFromOtherThreads();
    /// Number of functions waiting in the queue.
    size_t pendingFunctions() const;

    /// Registers node for update(dt) every frame; a node registered twice is updated once.
    /// The scheduler does not retain it: Node's destructor unschedules.
    void scheduleUpdate(Node* node);
    /// Removes node from the per-frame updates (nothing happens when it is not registered).
    void unscheduleUpdate(Node* node);
    bool isScheduled(const Node* node) const;
    /// True while any node is registered for per-frame updates.
    bool hasUpdateTargets() const;
    /// Calls update(dt) on every scheduled, running node; safe against removal during the walk.
    void update(float dt);

private:
    void compactUpdateTargets();

    mutable std::mutex mutex_;
    std::vector<std::function<void()>> functions_;
    std::vector<Node*> updateTargets_;
    bool walking_ = false;
    bool hasBlankTargets_ = false;
};

}  // namespace engine
