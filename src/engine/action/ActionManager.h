#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Action;
class Node;

/// Runs every action of every running node once per frame. Actions and nodes may be
/// stopped or removed from inside an action's callback: the manager keeps both alive until
/// the step returns and skips entries removed meanwhile. Actions added during a frame's
/// update first run on the next frame.
class ActionManager {
public:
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
        bool removed = false;
    };
    void compact();

    std::vector<Entry> entries_;
    bool updating_ = false;
};

}  // namespace engine
