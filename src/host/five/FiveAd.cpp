#include "host/five/FiveAd.h"

#include <algorithm>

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
};

// Never destroyed: ads held by other singletons may still unregister during exit.
SdkState& sdk() {
    static SdkState* state = new SdkState();
    return *state;
}

void erase(std::vector<FiveAdCustomLayout*>& list, FiveAdCustomLayout* ad) {
    list.erase(std::remove(list.begin(), list.end(), ad), list.end());
}

}  // namespace

void FiveAd::initialize(const FiveAdConfig& config) {
    host::HostLog::shared().call("five.initialize", {config.appId});
    sdk().config = config;
    sdk().initialized = true;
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
    erase(sdk().shown, ad);
    sdk().shown.push_back(ad);
}

void FiveAd::removeShown(FiveAdCustomLayout* ad) { erase(sdk().shown, ad); }

void FiveAd::forget(FiveAdCustomLayout* ad) {
    erase(sdk().pending, ad);
    erase(sdk().shown, ad);
}

}  // namespace five
