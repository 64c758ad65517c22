// Rectangle ads and the footer banner: which network serves a place, and the calls that
// keep exactly one rectangle per place on screen.

#include "game/ads/ZkFiveManager.h"
#include "game/config/AppInfo.h"
#include "game/platform/NativeManager.h"

namespace game {

namespace {

// Network ids of the draws.
constexpr int kAdMob = 0;
constexpr int kFive = 1;
constexpr int kAdGeneration = 2;

}  // namespace

void NativeManager::showBanner() { callActivity("showFooterBanner", "()V"); }

void NativeManager::hideBanner() { callActivity("hideFooterBanner", "()V"); }

void NativeManager::setupRectangle(int count) {
    callActivity("setupRectangle", "(I)V", {count});
    if (AppInfo::getInstance()->needSetupAdg()) callActivity("setupAdgRectangle", "(I)V", {count});
    ZkFiveManager::setupFIVEAd();
}

void NativeManager::showRectangle(RectanglePlace place, float offset) {
    hideBanner();
    AppInfo* info = AppInfo::getInstance();
    int id = 0;
    if (place == TrapAd) {
        id = info->getUseTrapId();
    } else {
        if (!info->rectangleOn) return;
        id = info->getUseAdId();
    }

    const int where = static_cast<int>(place);
    switch (id) {
        case kAdMob:
            callActivity("showRectangle", "(IF)V", {where, offset});
            ZkFiveManager::hideFIVERectangle();
            callActivity("hideAdgRectangle", "(I)V", {where});
            break;
        case kFive:
            ZkFiveManager::showFIVERectangle(where);
            callActivity("hideRectangle", "(I)V", {where});
            callActivity("hideAdgRectangle", "(I)V", {where});
            break;
        case kAdGeneration:
            callActivity("showAdgRectangle", "(IF)V", {where, offset});
            ZkFiveManager::hideFIVERectangle();
            callActivity("hideRectangle", "(I)V", {where});
            break;
        default:
            break;
    }
}

void NativeManager::hideRectangle(RectanglePlace place) {
    AppInfo* info = AppInfo::getInstance();
    const int id = place == TrapAd ? info->lastTrapId : info->lastAdId;
    const int where = static_cast<int>(place);
    if (id == kFive) {
        ZkFiveManager::hideFIVERectangle();
    } else if (id == kAdMob) {
        callActivity("hideRectangle", "(I)V", {where});
    } else {
        callActivity("hideAdgRectangle", "(I)V", {where});
    }
    showBanner();
}

}  // namespace game
