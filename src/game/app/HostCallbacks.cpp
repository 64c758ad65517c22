#include "game/app/HostCallbacks.h"

#include <string>

#include "engine/core/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/config/AppInfo.h"
#include "game/context/GameContext.h"
#include "game/platform/CustomEvents.h"

namespace game {

namespace {

// The dispatcher belongs to the main thread: a listener being added or removed there while
// a host thread dispatched would be a data race, so the dispatch itself is queued.
void dispatchOnMainThread(const char* eventName) {
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([name = std::string(eventName)] {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name);
    });
}

}  // namespace

extern "C" {

void adstirSuccess() { dispatchOnMainThread(events::kVideoSuccess); }

void adstirFailed() { dispatchOnMainThread(events::kVideoFailed); }

void confirmPositive() { dispatchOnMainThread(events::kConfirmPositive); }

void confirmNegative() { dispatchOnMainThread(events::kConfirmNegative); }

void rakutenPortalClose() { dispatchOnMainThread(events::kRakutenPortalClose); }

void adDidCompletePlaying() { dispatchOnMainThread(events::kRewardVideoCompleted); }

// The host may ask before a game is made or after it went: no game, no other rectangle.
bool useOtherRectangleId() {
    GameContext* context = GameContext::current();
    return context != nullptr && context->appInfo().useOtherRectangleId;
}
}

host::HostCallbacks gameHostCallbacks() {
    host::HostCallbacks callbacks;
    callbacks.adstirSuccess = &adstirSuccess;
    callbacks.adstirFailed = &adstirFailed;
    callbacks.confirmPositive = &confirmPositive;
    callbacks.confirmNegative = &confirmNegative;
    callbacks.rakutenPortalClose = &rakutenPortalClose;
    callbacks.adDidCompletePlaying = &adDidCompletePlaying;
    callbacks.useOtherRectangleId = &useOtherRectangleId;
    return callbacks;
}

}  // namespace game
