#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Action;
class Node;

/// Runs every action of every running node once per frame, in the order they were started.
/// Actions and nodes may be stopped or removed from inside an action's callback: the manager
/// keeps both alive until the step returns and skips entries removed meanwhile. Actions added
/// during a frame's update first run on the next frame. Starting, stopping and looking up an
/// action cost the same however many others run (a page typed letter by letter runs one per
/// letter); only the frame's update walks them all.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts the action on the target and retains it until it is done or stopped.
    void addAction(Action* action, Node* target);
    /// Stops the action (its stop() runs) and drops it.
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    /// Drops the target's actions without stopping them (the target is being destroyed).
    void forgetTarget(const Node* target);
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    void update(float dt);
    /// Drops every action without stopping it.
    void clear();

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target;
        /// Start order, for the target's actions that must be taken in that order.
        uint64_t started;
        /// Its place among its target's running entries.
        size_t targetSlot = 0;
        bool removed = false;
    };
    using Released = std::vector<RefPtr<Action>>;

    /// Marks the entry removed and takes it out of the action index; its action goes to
    /// `released` unless the frame's update is running (that releases it at its end).
    void drop(Entry& entry, Released& released);
    /// Takes the entry out of its target's running ones.
    void unlinkFromTarget(Entry& entry);
    /// The target's running entries, taken out of the index, in start order.
    std::vector<Entry*> takeTargetEntries(const Node* target);
    /// Erases removed entries once they are as many as the running ones (never during update).
    void compactIfSparse();

    /// Start order, with removed entries until they are compacted away.
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, std::vector<Entry*>> byTarget_;
    std::unordered_map<const Action*, Entry*> byAction_;
    size_t removedEntries_ = 0;
    uint64_t nextStart_ = 0;
    bool updating_ = false;
};

}  // namespace engine
