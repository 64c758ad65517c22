#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/event/EventListener.h"

namespace engine {

class Node;
class Touch;

enum class TouchPhase { BEGAN, MOVED, ENDED, CANCELLED };

/// Delivers touches and custom events. Touch order: listeners with a negative fixed
/// priority (ascending), then scene-graph listeners front-most first (the notification
/// node's tree before the running scene, reverse draw order), then positive fixed
/// priorities. Scene-graph listeners fire only while their node is running. Listeners may
/// be added or removed during a dispatch: additions wait for the next dispatch, removals
/// take effect at once. Key presses go in the same order as touches, until one listener
/// handles them. No touches or keys are delivered while the dispatcher is disabled (during
/// scene transitions).
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    /// Registers the listener ordered by its node's position in the scene graph.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Registers the listener at a fixed priority (not 0).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    /// Adds a listener for custom events of the name; returns it.
    EventListenerCustom* addCustomEventListener(const std::string& name, std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& name);
    void removeAllEventListeners();
    size_t countCustomEventListeners(const std::string& name) const;

    /// Dispatches a custom event to every listener of its name, in registration order.
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);
    /// Dispatches one phase of one touch; several fingers are dispatched one touch at a time.
    void dispatchTouch(TouchPhase phase, Touch* touch);
    /// Offers a key press to the keyboard listeners; true when one of them handled it.
    bool dispatchKey(const KeyPress& press);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// Events dispatched so far (touches and keys delivered, custom events): whatever they change
    /// is drawn at the next frame.
    unsigned long getDispatchCount() const { return dispatchCount_; }

    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

private:
    struct Impl;
    void addListener(EventListener* listener, Node* node, int priority);
    void dispatchTouchBegan(Touch* touch);

    Impl* impl_;
    bool enabled_ = true;
    unsigned long dispatchCount_ = 0;
};

}  // namespace engine
