#pragma once
// Spacing out result ads and interstitials: the steps every play scene and the
// questionnaire run after a result, with their own counter (GameManager keeps the counts for
// the process), threshold and meter.

#include <functional>

#include "engine/core/Ref.h"

namespace engine {
class Action;
class Node;
}  // namespace engine

namespace game {

class GameContext;
class PlayTimeMeter;

class AdPacing {
public:
    AdPacing() = delete;

    /// Counts one event in `counter` towards its ad: true when the event is the `threshold`-th
    /// since the ad was last due (a threshold of 0 or 1 makes every event due), and the count
    /// then starts again at 0.
    static bool countTowards(int& counter, int threshold);

    /// Counts one result in `counter` towards the result ad, due at every `threshold`-th
    /// result, and paces it. When no ad is due the meter starts measuring and nothing else
    /// happens. When one is due: with the remote "trap_on" switch a delayed action is run on
    /// `adHost` that, after the meter's delay, adds a TrapAd at the centre of `adHost` and
    /// then calls `afterTrapAdded` (also when the popup could not be made); the action is
    /// returned so that the owner can keep it as its pending ad and stop it. Without the
    /// switch an interstitial is shown at once and nothing is returned.
    static engine::RefPtr<engine::Action> paceResult(GameContext& context, int& counter, int threshold,
                                                     PlayTimeMeter& meter, engine::Node* adHost,
                                                     std::function<void()> afterTrapAdded = {});

    /// A result popup was closed: stores the running measurement, then stops and forgets
    /// the pending trap ad so that a delay that has not run out never shows it.
    static void dismissResult(PlayTimeMeter& meter, engine::Node* adHost, engine::RefPtr<engine::Action>& pendingAdAction);

    /// Stops and forgets the pending trap ad (a finished one is simply forgotten).
    static void cancelPendingAd(engine::Node* adHost, engine::RefPtr<engine::Action>& pendingAdAction);

    /// Counts one retry or next popup; shows an interstitial and restarts the count when
    /// the remote "interstitial_count" is reached.
    static void countInterstitial(GameContext& context);
};

}  // namespace game
