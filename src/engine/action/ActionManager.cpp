/*
 * Keeps one heap entry per started action, listed in start order and indexed both by action and by
 * target. Removal takes an entry out of the indexes at once but only marks it in the list, so a
 * walk in progress keeps its positions. Marked entries are erased later, either by
 * compactIfSparse() or by the sweep that ends update(). While update() runs, dropped entries keep
 * their actions until that sweep.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/scene/Node.h"

namespace engine {

// Releasing an action may destroy captured nodes that call back into the manager: actions
// that are dropped are released only once the manager's own state is consistent again, at
// the end of the call that dropped them (a `Released` list going out of scope).

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() = default;

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) {
        return;
    }
    RefPtr<Action> keep(action);
    Released released;
    // Running an action again restarts it.
    if (auto running = byAction_.find(action); running != byAction_.end()) {
        Entry& entry = *running->second;
        unlinkFromTarget(entry);
        drop(entry, released);
    }
    // The old entry is already unlinked, so a restarted action takes a new place at the end of the
    // start order. Its stop() is not called on this path.
    action->startWithTarget(target);
    auto entry = std::make_unique<Entry>(Entry{keep, target, nextStart_++});
    std::vector<Entry*>& ofTarget = byTarget_[target];
    entry->targetSlot = ofTarget.size();
    ofTarget.push_back(entry.get());
    byAction_[action] = entry.get();
    entries_.push_back(std::move(entry));
    compactIfSparse();
}

void ActionManager::removeAction(Action* action) {
    auto running = byAction_.find(action);
    if (running == byAction_.end()) {
        return;
    }
    Released released;
    Entry& entry = *running->second;
    RefPtr<Action> keep = entry.action;
    unlinkFromTarget(entry);
    drop(entry, released);
    // stop() runs after the bookkeeping, so a callback that adds or removes actions finds this one
    // already gone.
    keep->stop();
    compactIfSparse();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Released released;
    std::vector<RefPtr<Action>> stopped;
    // Every entry is dropped before the first stop(), because a stop() that calls back here may
    // compact the list and free the entries.
    for (Entry* entry : takeTargetEntries(target)) {
        stopped.push_back(entry->action);
        drop(*entry, released);
    }
    for (const RefPtr<Action>& action : stopped) {
        action->stop();
    }
    compactIfSparse();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto ofTarget = byTarget_.find(target);
    if (ofTarget == byTarget_.end()) {
        return;
    }
    Entry* first = nullptr;
    for (Entry* entry : ofTarget->second) {
        // Slots do not follow start order, so the start numbers decide: the earliest action with
        // the tag goes, later ones keep running.
        if (entry->action->getTag() == tag && (first == nullptr || entry->started < first->started)) {
            first = entry;
        }
    }
    if (first == nullptr) {
        return;
    }
    Released released;
    RefPtr<Action> keep = first->action;
    unlinkFromTarget(*first);
    drop(*first, released);
    keep->stop();
    compactIfSparse();
}

void ActionManager::forgetTarget(const Node* target) {
    Released released;
    for (Entry* entry : takeTargetEntries(target)) {
        drop(*entry, released);
    }
    compactIfSparse();
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto ofTarget = byTarget_.find(target);
    return ofTarget == byTarget_.end() ? 0 : ofTarget->second.size();
}

size_t ActionManager::getNumberOfRunningActions() const { return entries_.size() - removedEntries_; }

void ActionManager::update(float dt) {
    updating_ = true;
    // The count is fixed up front, so entries appended by a step wait for the next frame.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        // The removed mark is tested first, since the target of a forgotten entry may no longer
        // exist.
        if (entry.removed || !entry.target->isRunning()) {
            continue;
        }
        // Entries may be added during the step (moving the list, not the entries): hold what
        // the step needs.
        RefPtr<Action> action = entry.action;
        RefPtr<Node> target(entry.target);
        action->step(dt);
        if (!entry.removed && action->isDone()) {
            Released none;
            unlinkFromTarget(entry);
            drop(entry, none);
            action->stop();
        }
    }
    updating_ = false;
    // The entries removed during the update still hold their actions: all go now.
    std::vector<std::unique_ptr<Entry>> swept;
    // The stable partition keeps the survivors in start order.
    auto keepEnd = std::stable_partition(entries_.begin(), entries_.end(), [](const auto& e) { return !e->removed; });
    std::move(keepEnd, entries_.end(), std::back_inserter(swept));
    entries_.erase(keepEnd, entries_.end());
    removedEntries_ = 0;
}

void ActionManager::clear() {
    Released released;
    byTarget_.clear();
    for (const auto& entry : entries_) {
        if (!entry->removed) drop(*entry, released);
    }
    compactIfSparse();
}

void ActionManager::drop(Entry& entry, Released& released) {
    entry.removed = true;
    ++removedEntries_;
    // The index is cleared only if it still points at this entry, so a newer entry of the same
    // action stays findable.
    if (auto indexed = byAction_.find(entry.action.get()); indexed != byAction_.end() && indexed->second == &entry) {
        byAction_.erase(indexed);
    }
    if (!updating_) {
        released.push_back(std::move(entry.action));
    }
}

void ActionManager::unlinkFromTarget(Entry& entry) {
    auto ofTarget = byTarget_.find(entry.target);
    if (ofTarget == byTarget_.end()) {
        return;
    }
    std::vector<Entry*>& entries = ofTarget->second;
    // The last entry fills the gap, which avoids shifting: removing A from [A, B, C] leaves [C,
    // B], with C now at slot 0.
    Entry* last = entries.back();
    entries[entry.targetSlot] = last;
    last->targetSlot = entry.targetSlot;
    entries.pop_back();
    if (entries.empty()) {
        byTarget_.erase(ofTarget);
    }
}

std::vector<ActionManager::Entry*> ActionManager::takeTargetEntries(const Node* target) {
    auto ofTarget = byTarget_.find(target);
    if (ofTarget == byTarget_.end()) {
        return {};
    }
    std::vector<Entry*> entries = std::move(ofTarget->second);
    byTarget_.erase(ofTarget);
    // Unlinking shuffles the slots, so start order has to be restored here.
    std::sort(entries.begin(), entries.end(), [](const Entry* a, const Entry* b) { return a->started < b->started; });
    return entries;
}

void ActionManager::compactIfSparse() {
    // With 10 entries, 4 removed are left in place (8 < 10) and the fifth triggers the erase,
    // which spreads its cost over many removals.
    if (updating_ || removedEntries_ * 2 < entries_.size()) {
        return;
    }
    std::erase_if(entries_, [](const auto& e) { return e->removed; });
    removedEntries_ = 0;
}

}  // namespace engine
