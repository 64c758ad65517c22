/*
 * Steps actions bound to nodes, keeping them in a list in the order they were added. Removal
 * happens in two stages: an entry is first flagged, then compact() takes it out of the list. While
 * update() walks the list, compact() does nothing, so indices stay valid when a callback adds or
 * removes actions, and the sweep runs once the walk is over.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace engine {

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) {
        return;
    }
    RefPtr<Action> keep(action);
    // Running an action again restarts it.
    for (Entry& entry : entries_) {
        // The old entry is only flagged, without stop(), because startWithTarget() resets the
        // action for the new entry.
        if (entry.action.get() == action) {
            entry.removed = true;
        }
    }
    action->startWithTarget(target);
    entries_.push_back(Entry{keep, target});
    compact();
}

void ActionManager::removeAction(Action* action) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].removed && entries_[i].action.get() == action) {
            entries_[i].removed = true;
            RefPtr<Action> keep = entries_[i].action;
            keep->stop();
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    // Flag and collect first, stop afterwards: a stop() that changes entries_ would otherwise
    // invalidate the loop's iterators.
    std::vector<RefPtr<Action>> stopped;
    for (Entry& entry : entries_) {
        if (!entry.removed && entry.target == target) {
            entry.removed = true;
            stopped.push_back(entry.action);
        }
    }
    for (const RefPtr<Action>& action : stopped) {
        action->stop();
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].removed && entries_[i].target == target && entries_[i].action->getTag() == tag) {
            entries_[i].removed = true;
            RefPtr<Action> keep = entries_[i].action;
            keep->stop();
            // With a shared tag, only the earliest-added match is stopped.
            break;
        }
    }
    compact();
}

// Entries hold the node as a raw pointer, so they must be flagged before it is gone; update()
// would otherwise dereference it.
void ActionManager::forgetTarget(const Node* target) {
    for (Entry& entry : entries_) {
        if (entry.target == target) {
            entry.removed = true;
        }
    }
    compact();
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [target](const Entry& entry) {
        return !entry.removed && entry.target == target;
    }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) { return !entry.removed; }));
}

void ActionManager::update(float dt) {
    updating_ = true;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // The flag is tested first, since a removed entry's target may no longer exist.
        if (entries_[i].removed || !entries_[i].target->isRunning()) {
            continue;
        }
        // Entries may be added (and the vector moved) during the step: hold what we need.
        RefPtr<Action> action = entries_[i].action;
        RefPtr<Node> target(entries_[i].target);
        action->step(dt);
        // An action restarted during its own step has this entry flagged and a new one appended,
        // so it must not be stopped here.
        if (!entries_[i].removed && action->isDone()) {
            entries_[i].removed = true;
            action->stop();
        }
    }
    updating_ = false;
    compact();
}

void ActionManager::clear() {
    for (Entry& entry : entries_) {
        entry.removed = true;
    }
    compact();
}

void ActionManager::compact() {
    if (updating_) {
        return;
    }
    // Releasing an action may destroy captured nodes that call back into the manager;
    // take the dropped entries out first, release them after.
    std::vector<Entry> dropped;
    // The stable partition keeps the surviving actions in their order of addition.
    auto keepEnd = std::stable_partition(entries_.begin(), entries_.end(),
                                         [](const Entry& entry) { return !entry.removed; });
    std::move(keepEnd, entries_.end(), std::back_inserter(dropped));
    entries_.erase(keepEnd, entries_.end());
}

}  // namespace engine
