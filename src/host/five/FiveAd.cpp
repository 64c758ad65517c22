/*
 * Keeps one process-wide record of the SDK's switches and of two lists of ads: those waiting for
 * their load and those on screen. FiveAdCustomLayout, as a friend, can queue, show and withdraw
 * itself here, while shownAds and the observer tell the outside what is on screen. The lists hold
 * plain pointers and own nothing, so an ad must leave both through forget before it is destroyed.
 */
#include "host/five/FiveAd.h"

#include <algorithm>
#include <memory>

#include "host/HostLog.h"
#include "host/five/FiveAdCustomLayout.h"

namespace five {

namespace {

struct SdkState {
    bool initialized = false;
    FiveAdConfig config{""};
    bool loadingEnabled = false;
    bool immediate = true;
    std::vector<FiveAdCustomLayout*> pending;
    std::vector<FiveAdCustomLayout*> shown;
    std::function<void()> observer;
};

// Never destroyed: ads held by other singletons may still unregister during exit.
SdkState& sdk() {
    static SdkState* state = new SdkState();
    return *state;
}

// Removes the ad from the list; true when it was there.
bool erase(std::vector<FiveAdCustomLayout*>& list, FiveAdCustomLayout* ad) {
    // Takes out every copy, so an ad queued by two loads leaves no stale pointer behind.
    auto it = std::remove(list.begin(), list.end(), ad);
    const bool found = it != list.end();
    list.erase(it, list.end());
    return found;
}

// Runs after the list has changed, so an observer that calls shownAds sees the new screen.
void screenChanged() {
    if (sdk().observer) sdk().observer();
}

// The entry points as the hosts offer them to the game; the ads it makes are FiveAdCustomLayouts.
class StandInPlugin : public Plugin {
public:
    void initialize(const FiveAdConfig& config) override { FiveAd::initialize(config); }
    void enableLoading(bool enabled) override { FiveAd::enableLoading(enabled); }
    std::unique_ptr<CustomLayoutAd> createCustomLayout(const std::string& slotId, int width) override {
        return std::make_unique<FiveAdCustomLayout>(slotId, width);
    }
};

}  // namespace

void FiveAd::initialize(const FiveAdConfig& config) {
    host::HostLog::shared().call("five.initialize", {config.appId});
    sdk().config = config;
    sdk().initialized = true;
}

Plugin& FiveAd::plugin() {
    static StandInPlugin plugin;
    return plugin;
}

bool FiveAd::isInitialized() { return sdk().initialized; }

const FiveAdConfig& FiveAd::config() { return sdk().config; }

void FiveAd::enableLoading(bool enabled) {
    host::HostLog::shared().call("five.enableLoading", {enabled});
    sdk().loadingEnabled = enabled;
}

bool FiveAd::isLoadingEnabled() { return sdk().loadingEnabled; }

void FiveAd::setLoadsImmediately(bool immediately) { sdk().immediate = immediately; }

void FiveAd::completePendingLoads() {
    std::vector<FiveAdCustomLayout*> waiting;
    // The swap empties the shared list before the loop, so a second call does not finish the same
    // loads again.
    waiting.swap(sdk().pending);
    for (FiveAdCustomLayout* ad : waiting) ad->finishLoading();
}

std::vector<ShownAd> FiveAd::shownAds() {
    std::vector<ShownAd> result;
    for (const FiveAdCustomLayout* ad : sdk().shown) {
        result.push_back({ad->getSlotId(), ad->getX(), ad->getY(), ad->getWidth(), ad->getHeight()});
    }
    return result;
}

void FiveAd::setScreenObserver(std::function<void()> observer) { sdk().observer = std::move(observer); }

// Leaves both lists and the observer alone, as ads still alive may be listed.
void FiveAd::reset() {
    SdkState& state = sdk();
    state.initialized = false;
    state.config = FiveAdConfig("");
    state.loadingEnabled = false;
    state.immediate = true;
}

bool FiveAd::loadsImmediately() { return sdk().immediate; }

void FiveAd::addPending(FiveAdCustomLayout* ad) { sdk().pending.push_back(ad); }

void FiveAd::addShown(FiveAdCustomLayout* ad) {
    // An ad shown again moves to the end instead of being listed twice: with A, B on screen,
    // adding A gives B, A and one notice.
    erase(sdk().shown, ad);
    sdk().shown.push_back(ad);
    screenChanged();
}

void FiveAd::removeShown(FiveAdCustomLayout* ad) {
    // Taking off an ad that is not on screen gives no notice.
    if (erase(sdk().shown, ad)) screenChanged();
}

void FiveAd::forget(FiveAdCustomLayout* ad) {
    erase(sdk().pending, ad);
    removeShown(ad);
}

}  // namespace five
