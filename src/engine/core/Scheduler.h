#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class Node;

/// Per-frame updates of nodes and the thread-safe run-on-main-thread queue.
class Scheduler {
public:
    /// Queues fn to run on the main thread at the start of the next frame. Safe from any thread.
    void performFunctionInMainThread(std::function<void()> fn);
    /// Runs everything queued so far (functions queued meanwhile wait for the next frame).
    void runFunctionsFromOtherThreads();
    /// Number of functions waiting in the queue.
    size_t pendingFunctions() const;

    void scheduleUpdate(Node* node);
    void unscheduleUpdate(Node* node);
    /// Calls update(dt) on every scheduled, running node; safe against removal during the walk.
    void update(float dt);

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> functions_;
    std::vector<Node*> updateTargets_;
};

}  // namespace engine
