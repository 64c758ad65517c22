#include "game/ads/AdPacing.h"

#include "engine/action/Action.h"
#include "engine/scene/Node.h"
#include "game/ads/PlayTimeMeter.h"
#include "game/ads/TrapAd.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "game/context/GameContext.h"
#include "game/platform/NativeManager.h"

namespace game {

namespace {

// The trap ad goes on top of everything the host shows, at its centre.
void addTrapAd(GameContext& context, engine::Node* adHost) {
    TrapAd* trapAd = TrapAd::create(context);
    if (!trapAd) return;
    const engine::Size size = adHost->getContentSize();
    trapAd->setPosition(size.width * 0.5f, size.height * 0.5f);
    adHost->addChild(trapAd);
}

}  // namespace

bool AdPacing::countTowards(int& counter, int threshold) {
    counter += 1;
    if (counter < threshold) return false;
    counter = 0;
    return true;
}

engine::RefPtr<engine::Action> AdPacing::paceResult(GameContext& context, int& counter, int threshold,
                                                    PlayTimeMeter& meter, engine::Node* adHost,
                                                    std::function<void()> afterTrapAdded) {
    if (!countTowards(counter, threshold)) {
        meter.startMeasurementTiming();
        return {};
    }
    if (!context.appInfo().trapOn) {
        context.nativeManager().showInterstitial();
        return {};
    }
    // The call runs as an action of adHost, so it can only ever reach a live host.
    auto* show = engine::CallFunc::create([&context, adHost, afterTrapAdded = std::move(afterTrapAdded)] {
        addTrapAd(context, adHost);
        if (afterTrapAdded) afterTrapAdded();
    });
    engine::RefPtr<engine::Action> pending =
        adHost->runAction(engine::Sequence::create(engine::DelayTime::create(meter.getTimingShowAd()), show));
    return pending;
}

void AdPacing::dismissResult(PlayTimeMeter& meter, engine::Node* adHost,
                             engine::RefPtr<engine::Action>& pendingAdAction) {
    // Does nothing after a result that had an ad due, unless an earlier measurement is still
    // running.
    meter.measurementTiming();
    cancelPendingAd(adHost, pendingAdAction);
}

void AdPacing::cancelPendingAd(engine::Node* adHost, engine::RefPtr<engine::Action>& pendingAdAction) {
    if (!pendingAdAction) return;
    adHost->stopAction(pendingAdAction.get());
    // Clearing the caller's reference makes a second cancel return early.
    pendingAdAction.reset();
}

void AdPacing::countInterstitial(GameContext& context) {
    if (countTowards(context.gameManager().interstitialCounter, context.appInfo().interstitialCount)) {
        context.nativeManager().showInterstitial();
    }
}

}  // namespace game
