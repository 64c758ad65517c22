/*
 * Turns each operation of the game into one call of a host method by name. callHost carries the
 * requests, and only shareTwitter looks at its result; askHost fetches the two values the game
 * reads back, the language code and whether a video is ready. The class keeps no state, so nothing
 * is remembered between calls.
 */
#include "game/platform/NativeManager.h"

#include "game/context/GameContext.h"
#include "host/HostInterface.h"

namespace game {

namespace methods = host::methods;

// A context must be current by now, because its pointer is followed without a check.
NativeManager* NativeManager::getInstance() { return &GameContext::current()->nativeManager(); }

std::string NativeManager::getLanguageCode() { return host::askHost(methods::getLanguageCode, ""); }

void NativeManager::openURL(const std::string& url) { host::callHost(methods::openURL, url); }

void NativeManager::showContentNotice(const std::string& notice, const std::string& problems) {
    host::callHost(methods::showContentNotice, notice, problems);
}

void NativeManager::copyToClipBoard(const std::string& text) { host::callHost(methods::copyToClipBoard, text); }

void NativeManager::shareTwitter(const std::string& text, const std::string& imagePath,
                                 std::function<void()> callback) {
    // The callback follows the host call at once (the share may still be open); a host that
    // cannot share makes the whole operation do nothing.
    if (!host::callHost(methods::shareTwitter, text, imagePath)) return;
    if (callback) callback();
}

// Returns no choice: the answer arrives as one of two custom events, so the HostReply pair should
// be registered before this call, or an early answer finds no listener.
void NativeManager::confirmMessage(const std::string& message, const std::string& positive,
                                   const std::string& negative) {
    host::callHost(methods::confirmMessage, message, positive, negative);
}

bool NativeManager::isReadyVideo() { return host::askHost(methods::isReadyVideo, false); }

// The outcome comes back as a custom event too, not from this call.
void NativeManager::showVideoReward() { host::callHost(methods::showVideoReward); }

void NativeManager::showInterstitial() { host::callHost(methods::showInterstitial); }

void NativeManager::showBanner() { host::callHost(methods::showFooterBanner); }

void NativeManager::hideBanner() { host::callHost(methods::hideFooterBanner); }

void NativeManager::setupAdMobRectangle(int count) { host::callHost(methods::setupRectangle, count); }

// The place is handed on as the enum value, Retry as 2 for example, with no translation in this
// class.
void NativeManager::showAdMobRectangle(RectanglePlace place, float offset) {
    host::callHost(methods::showRectangle, place, offset);
}

void NativeManager::hideAdMobRectangle(RectanglePlace place) { host::callHost(methods::hideRectangle, place); }

void NativeManager::setupAdgRectangle(int count) { host::callHost(methods::setupAdgRectangle, count); }

void NativeManager::showAdgRectangle(RectanglePlace place, float offset) {
    host::callHost(methods::showAdgRectangle, place, offset);
}

void NativeManager::hideAdgRectangle(RectanglePlace place) { host::callHost(methods::hideAdgRectangle, place); }

void NativeManager::sendScreen(const std::string& name) { host::callHost(methods::sendScreen, name); }

void NativeManager::sendRetention(const std::string& milestone) { host::callHost(methods::sendRetention, milestone); }

}  // namespace game
