#pragma once
// The functions the host calls when something it was asked for has finished. The host may
// call them from any thread: each hands its custom event to the main thread, where it is
// dispatched to the scenes' listeners at the start of the next frame.

#include "host/HostInterface.h"

namespace game {

extern "C" {
/// Reward video finished: the reward is due ("adstir_callback_sccess").
void adstirSuccess();
/// Reward video failed or was skipped ("adstir_callback_failed").
void adstirFailed();
/// Confirmation answered with the positive button ("confirm_positive").
void confirmPositive();
/// Confirmation answered with the negative button ("confirm_negative").
void confirmNegative();
/// Rakuten portal closed ("RakutenPortalClose").
void rakutenPortalClose();
/// Reward video played to its end ("rewardBasedVideoAdDidCompletePlaying").
void adDidCompletePlaying();
/// Whether the host should use its other rectangle ad unit (the remote switch).
bool useOtherRectangleId();
}

/// Pointers to the callbacks above, for a host to call.
host::HostCallbacks gameHostCallbacks();

}  // namespace game
