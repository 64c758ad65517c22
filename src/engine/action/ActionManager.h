#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Action;
class Node;

/// Runs every action of every running node once per frame. Actions and nodes may be
/// stopped or removed from inside an action's callback: the manager keeps both alive until
/// the step returns and skips entries removed meanwhile.
class ActionManager {
public:
    void addAction(Action* action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const { return entries_.size(); }
    void update(float dt);
    void clear();

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target;
        bool removed = false;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
