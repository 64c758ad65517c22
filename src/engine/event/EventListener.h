#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace engine {

class Node;
class Touch;

/// The event object handed to listeners. Touch events carry no extra data; custom events
/// carry their name and optional user data.
class Event {
public:
    explicit Event(std::string name = {}, void* userData = nullptr)
        : name_(std::move(name)), userData_(userData) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    std::string name_;
    void* userData_;
    bool stopped_ = false;
};
using EventCustom = Event;

class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    /// The node whose scene-graph position orders this listener (nullptr for fixed priority).
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }
    bool isRegistered() const { return registered_; }

protected:
    EventListener() = default;

private:
    friend class EventDispatcher;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    /// Where the dispatcher keeps it in its list while registered.
    size_t slot_ = 0;
};

/// Touches one at a time: began returns whether the listener claims the touch; moved,
/// ended and cancelled then go to the claimer only. A swallowing listener hides the touches
/// it claims from the listeners after it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

private:
    EventListenerTouchOneByOne() = default;
    bool swallow_ = false;
};

/// A key as the game's screens understand it; letters and other keys are the desktop's own.
enum class KeyCode { ESCAPE, ENTER, SPACE, TAB, LEFT, RIGHT, UP, DOWN };

/// One press of a key (or one repeat while it is held).
struct KeyPress {
    KeyCode code = KeyCode::ESCAPE;
    bool shift = false;
    /// True for the presses a held key repeats.
    bool repeat = false;
};

/// Key presses: the first listener, front-most first, whose callback returns true has
/// handled the press and the listeners after it do not see it.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<bool(const KeyPress&)> onKeyPressed;

private:
    EventListenerKeyboard() = default;
};

/// A listener for custom events of one name.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& name, std::function<void(EventCustom*)> callback);
    const std::string& getEventName() const { return name_; }
    void invoke(EventCustom* event) { if (callback_) callback_(event); }

private:
    EventListenerCustom() = default;
    std::string name_;
    std::function<void(EventCustom*)> callback_;
};

}  // namespace engine
