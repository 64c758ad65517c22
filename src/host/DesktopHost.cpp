/*
 * Puts the game's host calls into effect on a desktop. The constructor fills the method table,
 * creates the overlay and only then makes the object current, so a call through callHost finds
 * both ready. Such a call is logged by onCall, then handled by drawing on the overlay or returning
 * an option. Confirmations and videos are answered later, from the overlay's closures or from
 * replyConfirm and replyVideo, and these paths end in answer, which runs the game's callback. Five
 * ads arrive separately, through an observer that calls syncFiveAds.
 */
#include "host/DesktopHost.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/WebBrowser.h"
#include "engine/scene/Director.h"
#include "host/HostLog.h"
#include "host/HostOverlay.h"
#include "host/OverlayStyle.h"
#include "host/five/FiveAd.h"

namespace host {

namespace {

// The rectangle place of the trap popup, whose offset is given in frame pixels.
constexpr int kTrapPlace = 1;
// A notice about the content stays long enough to be read: it says why the stages are not the new ones.
constexpr float kContentNoticeSeconds = 10.0f;

}  // namespace

// The options parameter is moved from here, so the body must read options_ instead.
DesktopHost::DesktopHost(HostCallbacks callbacks, Options options)
    : callbacks_(callbacks), options_(std::move(options)) {
    if (!options_.hostLogPath.empty()) HostLog::shared().open(options_.hostLogPath);
    registerMethods();

    overlay_ = HostOverlay::create();
    engine::Director* director = engine::Director::getInstance();
    director->setNotificationNode(overlay_.get());
    // The overlay's buttons listen only while it runs.
    if (!overlay_->isRunning()) {
        // Entered by hand only when setNotificationNode has not started it, as a second onEnter
        // would repeat the start.
        overlay_->onEnter();
        overlay_->onEnterTransitionDidFinish();
    }
    offerFivePlugin(five::FiveAd::plugin());
    five::FiveAd::setScreenObserver([this] { syncFiveAds(); });
    // Comes last: from here callHost reaches the handlers, which use overlay_ without a null
    // check.
    setCurrentHost(this);
}

// Cuts the ways back into this object before its members go. The current host and the notification
// node are cleared only if they are still this object's, so a successor that has already taken
// over keeps its place.
DesktopHost::~DesktopHost() {
    if (currentHost() == this) setCurrentHost(nullptr);
    five::FiveAd::setScreenObserver(nullptr);
    // Destroying a std::thread that is still joinable ends the program, so this waits for a
    // running callback to return.
    for (std::thread& thread : hostThreads_) thread.join();
    engine::Director* director = engine::Director::getInstance();
    if (director->getNotificationNode() == overlay_.get()) director->setNotificationNode(nullptr);
    if (overlay_->isRunning()) overlay_->onExit();
    if (!options_.hostLogPath.empty()) HostLog::shared().close();
}

// Runs before the handler, so the log shows a call ahead of a callback that the call sets off.
void DesktopHost::onCall(const MethodSpec& method, const std::vector<HostValue>& args) {
    HostLog::shared().call(method.name, args);
}

void DesktopHost::registerMethods() {
    // Analytics, shares, set-up calls and the reachability check are only logged.
    offerEveryMethod();
    // Each offer from here on replaces the empty handler stored under the same class, name and
    // signature. offerEveryMethod must therefore stay first; run later, it would overwrite these
    // answers.
    offer(methods::getLanguageCode, [this] { return options_.languageCode; });
    offer(methods::isReadyVideo, [this] { return options_.videoReady; });
    offer(methods::openURL, [this](const std::string& url) { openUrl(url); });
    offer(methods::shareTwitter, [this](const std::string& text, const std::string&) { share(text); });
    offer(methods::showContentNotice, [this](const std::string& notice, const std::string& problems) {
        overlay_->showNotice(notice, kContentNoticeSeconds);
        // The observer is optional, and calling an empty std::function throws.
        if (options_.onContentProblems) options_.onContentProblems(problems);
    });
    offer(methods::copyToClipBoard, [this](const std::string& text) { copyToClipboard(text); });
    offer(methods::confirmMessage, [this](const std::string& message, const std::string& positive,
                                          const std::string& negative) { showConfirm(message, positive, negative); });
    offer(methods::showVideoReward, [this] { showVideo(); });
    offer(methods::showInterstitial, [this] { overlay_->showInterstitial(); });
    // With ads switched off, a request to show the banner sets it hidden.
    offer(methods::showFooterBanner, [this] { overlay_->setBannerVisible(options_.adsShown); });
    offer(methods::hideFooterBanner, [this] { overlay_->setBannerVisible(false); });
    // Both ad networks share showRectangle and differ only in the flag. The hide calls must name
    // the same network as the show call, since the overlay is given network and place together.
    offer(methods::showRectangle, [this](int place, float offset) { showRectangle(place, offset, false); });
    offer(methods::showAdgRectangle, [this](int place, float offset) { showRectangle(place, offset, true); });
    offer(methods::hideRectangle,
          [this](int place) { overlay_->hideRectangle(HostOverlay::Network::AdMob, place); });
    offer(methods::hideAdgRectangle,
          [this](int place) { overlay_->hideRectangle(HostOverlay::Network::AdGeneration, place); });
}

void DesktopHost::showRectangle(int place, float offset, bool adGeneration) {
    if (!options_.adsShown) return;
    // The popups give the box's distance from the bottom in points; the trap popup gives it
    // in frame pixels.
    float bottom = offset;
    // With a frame scale of 1.5, a trap popup offset of 300 pixels becomes 200 points; at other
    // places 300 stays 300. A scale of zero or less leaves the offset unconverted rather than
    // dividing by it.
    if (place == kTrapPlace) {
        const float scale = engine::Director::getInstance()->getFrameScale();
        if (scale > 0.0f) bottom = offset / scale;
    }
    overlay_->showRectangle(adGeneration ? HostOverlay::Network::AdGeneration : HostOverlay::Network::AdMob, place,
                            bottom);
}

// Only web pages are handed to the opener, so that no text of the remote document can turn
// into an option of the opener, a local file or another program.
bool DesktopHost::isOpenableUrl(const std::string& url) {
    const size_t colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes of UTF-8 text can be as plain char.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return (scheme == "http" || scheme == "https") && url.size() > colon + 3;
}

void DesktopHost::openUrl(const std::string& url) {
    // Checked ahead of the headless branch, so a scripted run shows the same refusal as a windowed
    // one.
    if (!isOpenableUrl(url)) {
        engine::log("host: not opening {}: only http and https addresses are opened", engine::escapedForLog(url));
        overlay_->showNotice("Not opened (only web addresses are): " + shortenedForNotice(url));
        return;
    }
    if (options_.headless) {
        overlay_->showNotice("Would open in the browser: " + shortenedForNotice(url));
        return;
    }
    overlay_->showNotice("Opening in the browser: " + shortenedForNotice(url));
    engine::openInWebBrowser(url);
}

void DesktopHost::copyToClipboard(const std::string& text) {
    if (options_.headless) {
        overlay_->showNotice("Would copy to the clipboard: " + shortenedForNotice(text));
        return;
    }
    // SDL returns 0 on success, and SDL_GetError holds the reason otherwise.
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        engine::log("host: clipboard: {}", SDL_GetError());
        overlay_->showNotice("Could not copy to the clipboard");
        return;
    }
    overlay_->showNotice("Copied to the clipboard: " + shortenedForNotice(text));
}

// The desktop has no share sheet: the notice shows what a phone would have shared.
void DesktopHost::share(const std::string& text) { overlay_->showNotice("Shared: " + shortenedForNotice(text)); }

// Returns at once; the player's choice arrives later through the closure, which captures this and
// so relies on the host outliving the modal.
void DesktopHost::showConfirm(const std::string& message, const std::string& positive, const std::string& negative) {
    overlay_->showConfirm(message, positive, negative, [this](bool isPositive) {
        if (isPositive) {
            answer("confirmPositive", callbacks_.confirmPositive);
        } else {
            answer("confirmNegative", callbacks_.confirmNegative);
        }
    });
}

void DesktopHost::showVideo() {
    // Headless, the length is 0 whatever videoSeconds says.
    const float seconds = options_.headless ? 0.0f : options_.videoSeconds;
    overlay_->showVideo(seconds, [this](bool success) {
        if (success) {
            answer("adstirSuccess", callbacks_.adstirSuccess);
        } else {
            answer("adstirFailed", callbacks_.adstirFailed);
        }
    });
}

bool DesktopHost::replyConfirm(bool positive) {
    if (!overlay_->isConfirmShown()) return false;
    // Closed before answering: headless, the callback runs inside answer, and if it asked for
    // another confirmation, closing afterwards would take down the new one. replyVideo keeps the
    // same order.
    overlay_->closeConfirm();
    answer(positive ? "confirmPositive" : "confirmNegative",
           positive ? callbacks_.confirmPositive : callbacks_.confirmNegative);
    return true;
}

bool DesktopHost::replyVideo(bool success) {
    if (!overlay_->isVideoShown()) return false;
    overlay_->closeVideo();
    answer(success ? "adstirSuccess" : "adstirFailed", success ? callbacks_.adstirSuccess : callbacks_.adstirFailed);
    return true;
}

// Only the front-most modal gets the key. With a confirmation over a video, the first Escape
// answers no and the video needs a second one. Keys that mean nothing to the modal still return
// true, so the game below does not act on them.
bool DesktopHost::pressKey(Key key) {
    if (overlay_->isConfirmShown()) {
        if (key == Key::Yes || key == Key::Enter) overlay_->pressConfirm(true);
        if (key == Key::No || key == Key::Escape) overlay_->pressConfirm(false);
        return true;
    }
    if (overlay_->isVideoShown()) {
        if (key == Key::Escape) overlay_->pressVideoSkip();
        return true;
    }
    if (overlay_->isInterstitialShown()) {
        if (key == Key::Escape || key == Key::Enter) overlay_->closeInterstitial();
        return true;
    }
    return false;
}

bool DesktopHost::isConfirmPending() const { return overlay_->isConfirmShown(); }

bool DesktopHost::isVideoPending() const { return overlay_->isVideoShown(); }

// Logs the name even when no callback is wired. Headless, the callback has finished when this
// returns, which keeps scripts in step; windowed, it runs on another thread and this returns
// without waiting for it. A windowed callback must not call this from its own thread, which would
// then try to join itself.
void DesktopHost::answer(const char* name, void (*callback)()) {
    HostLog::shared().callback(name);
    if (callback == nullptr) return;
    if (options_.headless) {
        callback();
        return;
    }
    // A phone answers from its own thread; earlier answer threads have long finished.
    for (std::thread& thread : hostThreads_) thread.join();
    // Joined threads must leave the list, because joining one again in the destructor would throw.
    // At most one thread is held at a time.
    hostThreads_.clear();
    hostThreads_.emplace_back(callback);
}

// Rebuilds the full list at each change. With ads off the list stays empty but is still handed
// over, which clears what was drawn.
void DesktopHost::syncFiveAds() {
    engine::Director* director = engine::Director::getInstance();
    std::vector<engine::Rect> rects;
    for (const five::ShownAd& ad : five::FiveAd::shownAds()) {
        if (!options_.adsShown) break;
        const engine::Vec2 topLeft = director->convertFrameToDesign(engine::Vec2(float(ad.x), float(ad.y)));
        const engine::Vec2 bottomRight =
            director->convertFrameToDesign(engine::Vec2(float(ad.x + ad.width), float(ad.y + ad.height)));
        // Frame y grows downwards and design y upwards, so the lower-left origin takes x from one
        // corner and y from the other. Corners at (10, 400) and (310, 150) give origin (10, 150)
        // and size 300 by 250.
        rects.emplace_back(topLeft.x, bottomRight.y, bottomRight.x - topLeft.x, topLeft.y - bottomRight.y);
    }
    overlay_->setFiveAds(rects);
}

}  // namespace host
