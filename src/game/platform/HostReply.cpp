#include "game/platform/HostReply.h"

#include <string>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace game {

namespace {

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

void remove(engine::RefPtr<engine::EventListenerCustom>& listener) {
    if (!listener) return;
    dispatcher()->removeEventListener(listener.get());
    listener.reset();
}

}  // namespace

HostReply HostReply::await(const char* positiveEvent, const char* negativeEvent, std::function<void()> onPositive,
                           std::function<void()> onNegative) {
    const std::string positive = positiveEvent;
    const std::string negative = negativeEvent;
    // A reply answers every request that waits for it: all listeners of both names go, also
    // those another request left behind, so one reply never acts twice. The action is
    // copied before its listener goes away.
    auto answer = [positive, negative](std::function<void()> action) {
        dispatcher()->removeCustomEventListeners(positive);
        dispatcher()->removeCustomEventListeners(negative);
        if (action) action();
    };
    HostReply pair;
    pair.positive_ = dispatcher()->addCustomEventListener(
        positive, [answer, onPositive](engine::EventCustom*) { answer(onPositive); });
    pair.negative_ = dispatcher()->addCustomEventListener(
        negative, [answer, onNegative](engine::EventCustom*) { answer(onNegative); });
    return pair;
}

void HostReply::cancel() {
    remove(positive_);
    remove(negative_);
}

}  // namespace game
