/*
 * Routes a rectangle ad to one of three networks by an id from AppInfo and keeps the footer banner
 * out of its way. Showing hides the banner first and clears the two networks that were not chosen;
 * hiding reverses this using the last ids kept in AppInfo.
 */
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

void RectangleAds::showRectangle(NativeManager::RectanglePlace place, float offset) {
    NativeManager::hideBanner();
    AppInfo* info = AppInfo::getInstance();
    int id = 0;
    // The trap place has its own id and is not subject to the rectangleOn switch that stops the
    // other places.
    if (place == NativeManager::TrapAd) {
        id = info->getUseTrapId();
    } else {
        if (!info->rectangleOn) return;
        id = info->getUseAdId();
    }

    switch (id) {
        case kAdMob:
            NativeManager::showAdMobRectangle(place, offset);
            // This call takes no place, because the Five side holds a single rectangle for all
            // places.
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
        // An unknown id neither shows nor hides a rectangle.
        default:
            break;
    }
}

void RectangleAds::hideRectangle(NativeManager::RectanglePlace place) {
    AppInfo* info = AppInfo::getInstance();
    // Reads the remembered id instead of asking for a new one, which could name a different
    // network from the one on screen.
    const int id = place == NativeManager::TrapAd ? info->lastTrapId : info->lastAdId;
    if (id == kFive) {
        ZkFiveManager::hideFIVERectangle();
    } else if (id == kAdMob) {
        NativeManager::hideAdMobRectangle(place);
    } else {
        NativeManager::hideAdgRectangle(place);
    }
    NativeManager::showBanner();
}

}  // namespace game
