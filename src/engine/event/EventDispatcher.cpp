#include "engine/event/EventDispatcher.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

// Every dispatch walks a retained snapshot of the listeners it will call, so a callback may
// add listeners (they wait for the next dispatch), remove any listener (it is skipped at
// once) or remove its own node (the node is retained while its callback runs).
//
// Removing a listener costs the same however many there are: it knows its slot in its list,
// which is emptied at once and compacted away once empty slots are as many as used ones, and
// the listeners of each node are indexed, so a node that leaves (every node does, listeners
// or not) finds its own without a scan.
struct EventDispatcher::Impl {
    /// Registration order, with empty slots where listeners were removed.
    std::vector<RefPtr<EventListenerTouchOneByOne>> touchListeners;
    std::vector<RefPtr<EventListenerCustom>> customListeners;
    std::vector<RefPtr<EventListenerKeyboard>> keyListeners;
    size_t emptyTouchSlots = 0;
    size_t emptyCustomSlots = 0;
    size_t emptyKeySlots = 0;
    /// The registered scene-graph listeners of each node.
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
    /// The listeners that claimed each touch id on began, in dispatch order.
    std::map<int, std::vector<RefPtr<EventListenerTouchOneByOne>>> claims;

    template <class Listener>
    static void add(std::vector<RefPtr<Listener>>& list, Listener* listener) {
        listener->slot_ = list.size();
        list.emplace_back(listener);
    }

    void add(EventListener* listener) {
        if (auto* custom = dynamic_cast<EventListenerCustom*>(listener)) {
            add(customListeners, custom);
        } else if (auto* key = dynamic_cast<EventListenerKeyboard*>(listener)) {
            add(keyListeners, key);
        } else {
            add(touchListeners, static_cast<EventListenerTouchOneByOne*>(listener));
        }
        if (listener->node_ != nullptr) byNode[listener->node_].push_back(listener);
        listener->registered_ = true;
    }

    // The listener leaves its list and every index; its reference goes to `dropped`, to be
    // released once the lists are consistent again (releasing one may destroy a node whose
    // destructor comes back here).
    void remove(EventListener* listener, std::vector<RefPtr<EventListener>>& dropped) {
        listener->registered_ = false;
        if (listener->node_ != nullptr) forgetOfNode(listener);
        for (auto& [id, claimers] : claims) {
            std::erase_if(claimers, [listener](const auto& l) { return l.get() == listener; });
        }
        if (auto* custom = dynamic_cast<EventListenerCustom*>(listener)) {
            dropped.emplace_back(custom);
            customListeners[custom->slot_].reset();
            compactIfSparse(customListeners, ++emptyCustomSlots);
        } else if (auto* key = dynamic_cast<EventListenerKeyboard*>(listener)) {
            dropped.emplace_back(key);
            keyListeners[key->slot_].reset();
            compactIfSparse(keyListeners, ++emptyKeySlots);
        } else {
            dropped.emplace_back(listener);
            touchListeners[listener->slot_].reset();
            compactIfSparse(touchListeners, ++emptyTouchSlots);
        }
    }

    void forgetOfNode(EventListener* listener) {
        auto found = byNode.find(listener->node_);
        if (found == byNode.end()) return;
        std::erase(found->second, listener);
        if (found->second.empty()) byNode.erase(found);
    }

    template <class Listener>
    static void compactIfSparse(std::vector<RefPtr<Listener>>& list, size_t& emptySlots) {
        if (emptySlots * 2 < list.size()) return;
        std::erase_if(list, [](const auto& l) { return !l; });
        for (size_t i = 0; i < list.size(); ++i) list[i]->slot_ = i;
        emptySlots = 0;
    }

    template <class Pred>
    void removeIf(Pred pred) {
        std::vector<RefPtr<EventListener>> dropped;
        std::vector<EventListener*> matching;
        auto collect = [&](const auto& list) {
            for (const auto& l : list) {
                if (l && pred(l.get())) matching.push_back(l.get());
            }
        };
        collect(touchListeners);
        collect(customListeners);
        collect(keyListeners);
        for (EventListener* listener : matching) remove(listener, dropped);
    }

    void removeOfNode(const Node* node) {
        auto found = byNode.find(node);
        if (found == byNode.end()) return;
        const std::vector<EventListener*> listeners = found->second;
        std::vector<RefPtr<EventListener>> dropped;
        for (EventListener* listener : listeners) remove(listener, dropped);
    }
};

namespace {

// Where a node comes in the draw order of the trees it can be hit in: the number of its tree
// (the running scene 0, the notification node 1, drawn above it), then the place of each node
// on the way down among its siblings. Comparing two of these word by word compares the nodes'
// places in the walk that draws them, parents before children, without walking the trees.
using DrawPlace = std::vector<size_t>;

// The place of each child among its parent's children, worked out once a dispatch for the
// parents on the way to a listener's node.
class SiblingPlaces {
public:
    size_t of(const Node* child) {
        const Node* parent = child->getParent();
        auto known = places_.find(parent);
        if (known == places_.end()) {
            std::unordered_map<const Node*, size_t> places;
            const std::vector<Node*>& children = parent->getChildren();
            for (size_t i = 0; i < children.size(); ++i) places.emplace(children[i], i);
            known = places_.emplace(parent, std::move(places)).first;
        }
        return known->second.at(child);
    }

private:
    std::unordered_map<const Node*, std::unordered_map<const Node*, size_t>> places_;
};

/// The node's place, or nothing when it is in neither tree.
std::optional<DrawPlace> drawPlace(const Node* node, const Node* scene, const Node* notification,
                                   SiblingPlaces& siblings) {
    DrawPlace place;
    for (; node->getParent() != nullptr; node = node->getParent()) place.push_back(siblings.of(node));
    if (node != scene && node != notification) {
        return std::nullopt;
    }
    place.push_back(node == scene ? 0 : 1);
    std::reverse(place.begin(), place.end());
    return place;
}

bool isLiveTarget(const EventListener& listener) {
    const Node* node = listener.getAssociatedNode();
    return listener.isRegistered() && listener.isEnabled() && (!node || node->isRunning());
}

/// The listeners in the order input reaches them. Scene-graph listeners go front-most first:
/// the reverse of the draw order, with the notification node drawn (and so hit) above the
/// running scene.
template <class Listener>
std::vector<RefPtr<Listener>> inputOrder(const std::vector<RefPtr<Listener>>& listeners) {
    Director* director = Director::getInstanceIfExists();
    const Node* scene = director ? director->getRunningScene() : nullptr;
    const Node* notification = director ? director->getNotificationNode() : nullptr;
    SiblingPlaces siblings;

    std::vector<RefPtr<Listener>> before, after;
    std::vector<std::pair<DrawPlace, RefPtr<Listener>>> graph;
    for (const auto& listener : listeners) {
        if (!listener) continue;
        int priority = listener->getFixedPriority();
        if (priority < 0) {
            before.push_back(listener);
        } else if (priority > 0) {
            after.push_back(listener);
        } else if (auto place = drawPlace(listener->getAssociatedNode(), scene, notification, siblings)) {
            graph.emplace_back(std::move(*place), listener);
        }
    }
    auto byPriority = [](const auto& a, const auto& b) { return a->getFixedPriority() < b->getFixedPriority(); };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    std::stable_sort(graph.begin(), graph.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [place, listener] : graph) before.push_back(std::move(listener));
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

}  // namespace

EventDispatcher::EventDispatcher() : impl_(new Impl) {}

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    delete impl_;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: listener or node missing; not added");
        return;
    }
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener || priority == 0) {
        log("EventDispatcher: a fixed priority listener needs a listener and a priority other than 0");
        return;
    }
    addListener(listener, nullptr, priority);
}

void EventDispatcher::addListener(EventListener* listener, Node* node, int priority) {
    if (listener->registered_) {
        log("EventDispatcher: listener is already registered; not added again");
        return;
    }
    if (dynamic_cast<EventListenerCustom*>(listener) == nullptr &&
        dynamic_cast<EventListenerTouchOneByOne*>(listener) == nullptr &&
        dynamic_cast<EventListenerKeyboard*>(listener) == nullptr) {
        log("EventDispatcher: unknown listener kind; not added");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = priority;
    impl_->add(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(name, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener && listener->registered_) {
        std::vector<RefPtr<EventListener>> dropped;
        impl_->remove(listener, dropped);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) {
        return;
    }
    impl_->removeOfNode(node);
    if (recursive) {
        for (Node* child : node->getChildren()) {
            removeEventListenersForTarget(child, true);
        }
    }
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    impl_->removeIf([&name](const EventListener* l) {
        auto* custom = dynamic_cast<const EventListenerCustom*>(l);
        return custom && custom->getEventName() == name;
    });
}

void EventDispatcher::removeAllEventListeners() {
    impl_->removeIf([](const EventListener*) { return true; });
    impl_->claims.clear();
}

size_t EventDispatcher::countCustomEventListeners(const std::string& name) const {
    return static_cast<size_t>(std::count_if(impl_->customListeners.begin(), impl_->customListeners.end(),
                                             [&name](const auto& l) { return l && l->getEventName() == name; }));
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    ++dispatchCount_;
    std::vector<RefPtr<EventListenerCustom>> snapshot;
    for (const auto& listener : impl_->customListeners) {
        if (listener && listener->getEventName() == name) {
            snapshot.push_back(listener);
        }
    }
    Event event(name, userData);
    for (const auto& listener : snapshot) {
        if (!isLiveTarget(*listener)) {
            continue;
        }
        RefPtr<Node> keepAlive(listener->getAssociatedNode());
        listener->invoke(&event);
        if (event.isStopped()) {
            break;
        }
    }
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Touch* touch) {
    if (!enabled_ || !touch) {
        return;
    }
    ++dispatchCount_;
    RefPtr<Touch> keepTouch(touch);
    if (phase == TouchPhase::BEGAN) {
        dispatchTouchBegan(touch);
        return;
    }
    auto found = impl_->claims.find(touch->getId());
    if (found == impl_->claims.end()) {
        return;
    }
    std::vector<RefPtr<EventListenerTouchOneByOne>> claimers = found->second;
    if (phase != TouchPhase::MOVED) {
        impl_->claims.erase(found);
    }
    Event event;
    for (const auto& listener : claimers) {
        if (!isLiveTarget(*listener)) {
            continue;
        }
        RefPtr<Node> keepAlive(listener->getAssociatedNode());
        const auto& callback = phase == TouchPhase::MOVED   ? listener->onTouchMoved
                               : phase == TouchPhase::ENDED ? listener->onTouchEnded
                                                            : listener->onTouchCancelled;
        if (callback) {
            callback(touch, &event);
        }
        if (event.isStopped()) {
            break;
        }
    }
}

void EventDispatcher::dispatchTouchBegan(Touch* touch) {
    impl_->claims[touch->getId()].clear();
    Event event;
    for (const auto& listener : inputOrder(impl_->touchListeners)) {
        if (!isLiveTarget(*listener) || !listener->onTouchBegan) {
            continue;
        }
        RefPtr<Node> keepAlive(listener->getAssociatedNode());
        bool claimed = listener->onTouchBegan(touch, &event);
        if (claimed) {
            if (listener->isRegistered()) {
                impl_->claims[touch->getId()].push_back(listener);
            }
            if (listener->isSwallowTouches()) {
                break;
            }
        }
        if (event.isStopped()) {
            break;
        }
    }
}

bool EventDispatcher::dispatchKey(const KeyPress& press) {
    if (!enabled_) {
        return false;
    }
    ++dispatchCount_;
    for (const auto& listener : inputOrder(impl_->keyListeners)) {
        if (!isLiveTarget(*listener) || !listener->onKeyPressed) {
            continue;
        }
        RefPtr<Node> keepAlive(listener->getAssociatedNode());
        if (listener->onKeyPressed(press)) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
