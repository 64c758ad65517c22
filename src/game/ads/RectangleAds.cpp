#include "game/ads/RectangleAds.h"

#include "game/ads/ZkFiveManager.h"
#include "game/config/AppInfo.h"

namespace game {

namespace {

// Network ids of the draws.
constexpr int kAdMob = 0;
constexpr int kFive = 1;
constexpr int kAdGeneration = 2;

}  // namespace

void RectangleAds::setupRectangle(int count) {
    NativeManager::setupAdMobRectangle(count);
    if (AppInfo::getInstance()->needSetupAdg()) NativeManager::setupAdgRectangle(count);
    ZkFiveManager::setupFIVEAd();
}

namespace {

// Shows the place on the network and hides it on the two others (nothing for no network).
void showOn(NativeManager::RectanglePlace place, float offset, int network) {
    switch (network) {
        case kAdMob:
            NativeManager::showAdMobRectangle(place, offset);
            ZkFiveManager::hideFIVERectangle();
            NativeManager::hideAdgRectangle(place);
            break;
        case kFive:
            ZkFiveManager::showFIVERectangle(place);
            NativeManager::hideAdMobRectangle(place);
            NativeManager::hideAdgRectangle(place);
            break;
        case kAdGeneration:
            NativeManager::showAdgRectangle(place, offset);
            ZkFiveManager::hideFIVERectangle();
            NativeManager::hideAdMobRectangle(place);
            break;
        default:
            break;
    }
}

void hideOn(NativeManager::RectanglePlace place, int network) {
    if (network == kFive) {
        ZkFiveManager::hideFIVERectangle();
    } else if (network == kAdMob) {
        NativeManager::hideAdMobRectangle(place);
    } else {
        NativeManager::hideAdgRectangle(place);
    }
}

// The draw a later hide of the place goes to.
int& lastDraw(NativeManager::RectanglePlace place) {
    AppInfo* info = AppInfo::getInstance();
    return place == NativeManager::TrapAd ? info->lastTrapId : info->lastAdId;
}

}  // namespace

int RectangleAds::showRectangle(NativeManager::RectanglePlace place, float offset) {
    NativeManager::hideBanner();
    AppInfo* info = AppInfo::getInstance();
    int id = 0;
    if (place == NativeManager::TrapAd) {
        id = info->getUseTrapId();
    } else {
        if (!info->rectangleOn) return AppInfo::kNoNetwork;
        id = info->getUseAdId();
    }
    showOn(place, offset, id);
    return id;
}

void RectangleAds::hideRectangle(NativeManager::RectanglePlace place) {
    hideOn(place, lastDraw(place));
    NativeManager::showBanner();
}

void RectangleAds::putAwayRectangle(NativeManager::RectanglePlace place, int network) {
    if (network != AppInfo::kNoNetwork) hideOn(place, network);
}

void RectangleAds::bringBackRectangle(NativeManager::RectanglePlace place, float offset, int network) {
    if (network == AppInfo::kNoNetwork) return;
    lastDraw(place) = network;
    showOn(place, offset, network);
}

}  // namespace game
