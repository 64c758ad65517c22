#pragma once
// The game's only door to the host activity: each operation calls one host method by name.

#include <functional>
#include <string>

namespace game {

class NativeManager {
public:
    /// Screen positions of rectangle ads, by the popup that shows them.
    enum RectanglePlace {
        HintOffer = 0,
        TrapAd = 1,
        Retry = 2,
        Results = 3,
        Settings = 4,
    };

    NativeManager() = delete;

    static std::string getLanguageCode();
    static void openURL(const std::string& url);
    static void copyToClipBoard(const std::string& text);
    /// Starts a share; the callback (when set) runs right after the host call returns. Without
    /// the host method nothing happens, the callback included.
    static void shareTwitter(const std::string& text, const std::string& imagePath, std::function<void()> callback);
    static void confirmMessage(const std::string& message, const std::string& positive, const std::string& negative);
    static bool isReadyVideo();
    static void showVideoReward();
    static void showInterstitial();
    static void showBanner();
    static void hideBanner();
    /// The host's own rectangles, the AdMob network's ("setupRectangle", "showRectangle",
    /// "hideRectangle"), and AdGeneration's. Which network serves a place is RectangleAds' choice.
    static void setupAdMobRectangle(int count);
    static void showAdMobRectangle(RectanglePlace place, float offset);
    static void hideAdMobRectangle(RectanglePlace place);
    static void setupAdgRectangle(int count);
    static void showAdgRectangle(RectanglePlace place, float offset);
    static void hideAdgRectangle(RectanglePlace place);
    static void sendScreen(const std::string& name);
    static void sendRetention(const std::string& milestone);
    /// Tells whoever plays that the content document has problems: `notice` for the screen,
    /// `problems` the content checker's lines ("FILE:LINE:COLUMN: error: POINTER: message").
    static void showContentNotice(const std::string& notice, const std::string& problems);
};

}  // namespace game
