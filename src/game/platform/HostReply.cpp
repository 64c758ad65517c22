/*
 * Turns two named events into a single answer. Both listeners share one closure that clears both
 * names and then runs the action belonging to the event that fired. Listeners are removed by name,
 * so another wait pending on either name ends with this answer too.
 */
#include "game/platform/HostReply.h"

#include <string>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace game {

namespace {

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

}  // namespace

void HostReply::await(const char* positiveEvent, const char* negativeEvent, std::function<void()> onPositive,
                      std::function<void()> onNegative) {
    // Copied into strings because the listeners outlive this call, while the caller's pointers may
    // not.
    const std::string positive = positiveEvent;
    const std::string negative = negativeEvent;
    // The action is copied before its listener goes away.
    auto answer = [positive, negative](std::function<void()> action) {
        dispatcher()->removeCustomEventListeners(positive);
        dispatcher()->removeCustomEventListeners(negative);
        // Run last so that the action may wait on the same names again without its new listeners
        // being removed here.
        if (action) action();
    };
    dispatcher()->addCustomEventListener(positive,
                                         [answer, onPositive](engine::EventCustom*) { answer(onPositive); });
    dispatcher()->addCustomEventListener(negative,
                                         [answer, onNegative](engine::EventCustom*) { answer(onNegative); });
}

}  // namespace game
