#include "game/platform/NativeManager.h"

namespace game {

namespace {

// The host's answer when it is of the expected kind, otherwise the fallback.
template <class T>
T answerOr(const std::optional<host::HostValue>& answer, T fallback) {
    if (!answer) return fallback;
    if (const T* value = std::get_if<T>(&*answer)) return *value;
    return fallback;
}

}  // namespace

void NativeManager::callActivity(const char* name, const char* signature, const std::vector<host::HostValue>& args) {
    host::callHost(host::kActivityClass, name, signature, args);
}

std::string NativeManager::getLanguageCode() {
    return answerOr<std::string>(host::callHost(host::kActivityClass, "getLanguageCode", "()S", {}), "");
}

void NativeManager::openURL(const std::string& url) { callActivity("openURL", "(S)V", {url}); }

void NativeManager::showContentNotice(const std::string& notice, const std::string& problems) {
    callActivity("showContentNotice", "(SS)V", {notice, problems});
}

void NativeManager::copyToClipBoard(const std::string& text) { callActivity("copyToClipBoard", "(S)V", {text}); }

void NativeManager::shareTwitter(const std::string& text, const std::string& imagePath,
                                 std::function<void()> callback) {
    // The callback follows the host call at once (the share may still be open); a host that
    // cannot share makes the whole operation do nothing.
    if (!host::callHost(host::kActivityClass, "shareTwitter", "(SS)V", {text, imagePath})) return;
    if (callback) callback();
}

void NativeManager::confirmMessage(const std::string& message, const std::string& positive,
                                   const std::string& negative) {
    callActivity("confirmMessage", "(SSS)V", {message, positive, negative});
}

bool NativeManager::isReadyVideo() {
    return answerOr<bool>(host::callHost(host::kActivityClass, "isReadyVideo", "()Z", {}), false);
}

void NativeManager::showVideoReward() { callActivity("showVideoReward", "()V"); }

void NativeManager::showInterstitial() { callActivity("showInterstitial", "()V"); }

void NativeManager::showBanner() { callActivity("showFooterBanner", "()V"); }

void NativeManager::hideBanner() { callActivity("hideFooterBanner", "()V"); }

void NativeManager::setupAdMobRectangle(int count) { callActivity("setupRectangle", "(I)V", {count}); }

void NativeManager::showAdMobRectangle(RectanglePlace place, float offset) {
    callActivity("showRectangle", "(IF)V", {static_cast<int>(place), offset});
}

void NativeManager::hideAdMobRectangle(RectanglePlace place) {
    callActivity("hideRectangle", "(I)V", {static_cast<int>(place)});
}

void NativeManager::setupAdgRectangle(int count) { callActivity("setupAdgRectangle", "(I)V", {count}); }

void NativeManager::showAdgRectangle(RectanglePlace place, float offset) {
    callActivity("showAdgRectangle", "(IF)V", {static_cast<int>(place), offset});
}

void NativeManager::hideAdgRectangle(RectanglePlace place) {
    callActivity("hideAdgRectangle", "(I)V", {static_cast<int>(place)});
}

void NativeManager::sendScreen(const std::string& name) { callActivity("sendScreen", "(S)V", {name}); }

void NativeManager::sendRetention(const std::string& milestone) {
    callActivity("sendRetention", "(S)V", {milestone});
}

}  // namespace game
