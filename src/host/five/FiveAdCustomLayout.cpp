/*
 * Carries one ad through loading and display, keeping its own state and position and entering
 * itself in FiveAd's lists. A load ends at once or waits in the pending list until
 * completePendingLoads.
 */
#include "host/five/FiveAdCustomLayout.h"

#include "host/HostLog.h"
#include "host/five/FiveAd.h"

namespace five {

namespace {
// Rectangle ads keep the 300 x 250 shape at any width.
constexpr int kShapeWidth = 300;
constexpr int kShapeHeight = 250;

bool canLoad() {
    return FiveAd::isInitialized() && FiveAd::isLoadingEnabled() &&
           FiveAd::config().formats.count(FiveAdFormat::CustomLayout) > 0;
}
}  // namespace

// Multiplying before dividing matters in whole numbers: a width of 320 gives 80000 / 300 = 266,
// whereas 250 / 300 would be 0.
FiveAdCustomLayout::FiveAdCustomLayout(std::string slotId, int width)
    : slotId_(std::move(slotId)), width_(width), height_(width * kShapeHeight / kShapeWidth) {
    host::HostLog::shared().call("five.createCustomLayout", {slotId_, width_});
}

FiveAdCustomLayout::~FiveAdCustomLayout() { FiveAd::forget(this); }

void FiveAdCustomLayout::loadAd() {
    host::HostLog::shared().call("five.loadAd", {slotId_});
    // A repeated request is ignored, so the ad is queued only once; after an error it may try
    // again.
    if (state_ == kFiveAdStateLoading || state_ == kFiveAdStateLoaded) return;
    if (!canLoad()) {
        state_ = kFiveAdStateError;
        return;
    }
    if (FiveAd::loadsImmediately()) {
        state_ = kFiveAdStateLoaded;
        return;
    }
    state_ = kFiveAdStateLoading;
    FiveAd::addPending(this);
}

void FiveAdCustomLayout::addToScreen(int x, int y) {
    host::HostLog::shared().call("five.addToScreen", {x, y});
    x_ = x;
    y_ = y;
    onScreen_ = true;
    // Comes last because the observer may read the new position during this call.
    FiveAd::addShown(this);
}

void FiveAdCustomLayout::removeFromScreen() {
    host::HostLog::shared().call("five.removeFromScreen", {slotId_});
    onScreen_ = false;
    FiveAd::removeShown(this);
}

}  // namespace five
