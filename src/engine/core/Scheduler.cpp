/*
 * Queues functions from other threads and calls update() on registered nodes. The function queue
 * is guarded by a mutex, while the node list has no lock and belongs to the thread that runs
 * update(). Nodes are held as raw pointers without a reference, so one must be unscheduled before
 * it is destroyed.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    if (!fn) {
        return;
    }
    std::lock_guard lock(mutex_);
    functions_.push_back(std::move(fn));
}

void Scheduler::runFunctionsFromOtherThreads() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // Swapping the queue out lets the functions run without the lock; one that queues another
        // leaves it for the next call.
        batch.swap(functions_);
    }
    for (auto& fn : batch) {
        fn();
    }
}

size_t Scheduler::pendingFunctions() const {
    std::lock_guard lock(mutex_);
    return functions_.size();
}

void Scheduler::scheduleUpdate(Node* node) {
    if (node == nullptr || isScheduled(node)) {
        return;
    }
    updateTargets_.push_back(node);
}

void Scheduler::unscheduleUpdate(Node* node) {
    auto it = std::find(updateTargets_.begin(), updateTargets_.end(), node);
    if (it == updateTargets_.end() || node == nullptr) {
        return;
    }
    // Erasing during the walk would shift later nodes: removing index 1 while i is 1 moves node 2
    // into its place, and the walk skips it. Blanking the slot keeps positions until
    // compactUpdateTargets().
    if (walking_) {
        *it = nullptr;
        hasBlankTargets_ = true;
    } else {
        updateTargets_.erase(it);
    }
}

bool Scheduler::isScheduled(const Node* node) const {
    return node != nullptr && std::find(updateTargets_.begin(), updateTargets_.end(), node) != updateTargets_.end();
}

bool Scheduler::hasUpdateTargets() const {
    return std::any_of(updateTargets_.begin(), updateTargets_.end(), [](const Node* node) { return node != nullptr; });
}

void Scheduler::update(float dt) {
    walking_ = true;
    // Targets added during the walk start on the next frame.
    const size_t count = updateTargets_.size();
    for (size_t i = 0; i < count; ++i) {
        Node* node = updateTargets_[i];
        if (node == nullptr || !node->isRunning()) {
            continue;
        }
        // Keep the node alive while its update runs, even if it removes itself.
        RefPtr<Node> keepAlive(node);
        node->update(dt);
    }
    walking_ = false;
    compactUpdateTargets();
}

void Scheduler::compactUpdateTargets() {
    if (!hasBlankTargets_) {
        return;
    }
    std::erase(updateTargets_, nullptr);
    hasBlankTargets_ = false;
}

}  // namespace engine
