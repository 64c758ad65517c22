/*
 * Allocates listeners and marks each for autorelease before handing it back, so a caller owns no
 * reference to the result and must take one to keep the listener beyond the pool's next drain.
 */
#include "engine/event/EventListener.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

EventListenerCustom* EventListenerCustom::create(const std::string& name, std::function<void(EventCustom*)> callback) {
    auto* listener = new EventListenerCustom();
    listener->name_ = name;
    listener->callback_ = std::move(callback);
    listener->autorelease();
    return listener;
}

}  // namespace engine
