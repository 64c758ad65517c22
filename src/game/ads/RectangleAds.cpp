/*
 * Turns a network id into the host and Five calls that put a place's rectangle on that network and
 * take it off the other two. showRectangle gets the id from AppInfo and returns it, and the caller
 * hands it back to putAwayRectangle and bringBackRectangle; hideRectangle reads the last id kept
 * in AppInfo instead. The banner goes in showRectangle and returns in hideRectangle, so a put-away
 * followed by a bring-back leaves it as it was.
 */
#include "game/ads/RectangleAds.h"

#include "game/ads/ZkFiveManager.h"
#include "game/config/AppInfo.h"
#include "game/context/GameContext.h"

namespace game {

namespace {

// Network ids of the draws.
constexpr int kAdMob = 0;
constexpr int kFive = 1;
constexpr int kAdGeneration = 2;

}  // namespace

RectangleAds* RectangleAds::getInstance() { return &GameContext::current()->rectangleAds(); }

void RectangleAds::setupRectangle(int count) {
    NativeManager& native = context_.nativeManager();
    native.setupAdMobRectangle(count);
    if (context_.appInfo().needSetupAdg()) native.setupAdgRectangle(count);
    context_.fiveManager().setupFIVEAd();
}

void RectangleAds::showOn(NativeManager::RectanglePlace place, float offset, int network) {
    NativeManager& native = context_.nativeManager();
    ZkFiveManager& five = context_.fiveManager();
    switch (network) {
        case kAdMob:
            native.showAdMobRectangle(place, offset);
            // Five's hide takes no place: it discards the one ad its manager holds, whichever
            // place that was shown for.
            five.hideFIVERectangle();
            native.hideAdgRectangle(place);
            break;
        case kFive:
            five.showFIVERectangle(place);
            native.hideAdMobRectangle(place);
            native.hideAdgRectangle(place);
            break;
        case kAdGeneration:
            native.showAdgRectangle(place, offset);
            five.hideFIVERectangle();
            native.hideAdMobRectangle(place);
            break;
        default:
            break;
    }
}

void RectangleAds::hideOn(NativeManager::RectanglePlace place, int network) {
    if (network == kFive) {
        context_.fiveManager().hideFIVERectangle();
    } else if (network == kAdMob) {
        context_.nativeManager().hideAdMobRectangle(place);
    } else {
        // Every id other than Five's and AdMob's ends here, so putAwayRectangle tests for
        // kNoNetwork before it calls.
        context_.nativeManager().hideAdgRectangle(place);
    }
}

int& RectangleAds::lastDraw(NativeManager::RectanglePlace place) {
    AppInfo& info = context_.appInfo();
    return place == NativeManager::TrapAd ? info.lastTrapId : info.lastAdId;
}

int RectangleAds::showRectangle(NativeManager::RectanglePlace place, float offset) {
    // Comes before the rectangleOn test, so the banner goes even when no network is drawn.
    context_.nativeManager().hideBanner();
    AppInfo& info = context_.appInfo();
    int id = 0;
    if (place == NativeManager::TrapAd) {
        id = info.getUseTrapId();
    } else {
        if (!info.rectangleOn) return AppInfo::kNoNetwork;
        id = info.getUseAdId();
    }
    showOn(place, offset, id);
    return id;
}

void RectangleAds::hideRectangle(NativeManager::RectanglePlace place) {
    hideOn(place, lastDraw(place));
    context_.nativeManager().showBanner();
}

void RectangleAds::putAwayRectangle(NativeManager::RectanglePlace place, int network) {
    if (network != AppInfo::kNoNetwork) hideOn(place, network);
}

void RectangleAds::bringBackRectangle(NativeManager::RectanglePlace place, float offset, int network) {
    if (network == AppInfo::kNoNetwork) return;
    // Places other than the trap ad share one id, which a newer place may have replaced meanwhile;
    // without this line the next hide could go to that place's network.
    lastDraw(place) = network;
    showOn(place, offset, network);
}

}  // namespace game
