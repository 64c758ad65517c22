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

    NativeManager() = default;
    NativeManager(const NativeManager&) = delete;
    NativeManager& operator=(const NativeManager&) = delete;

    /// The current context's (a one-line accessor onto GameContext::current()).
    static NativeManager* getInstance();

    std::string getLanguageCode();
    void openURL(const std::string& url);
    void copyToClipBoard(const std::string& text);
    /// Starts a share; the callback (when set) runs right after the host call returns. Without
    /// the host method nothing happens, the callback included.
    void shareTwitter(const std::string& text, const std::string& imagePath, std::function<void()> callback);
    void confirmMessage(const std::string& message, const std::string& positive, const std::string& negative);
    bool isReadyVideo();
    void showVideoReward();
    void showInterstitial();
    void showBanner();
    void hideBanner();
    /// The host's own rectangles, the AdMob network's ("setupRectangle", "showRectangle",
    /// "hideRectangle"), and AdGeneration's. Which network serves a place is RectangleAds' choice.
    void setupAdMobRectangle(int count);
    void showAdMobRectangle(RectanglePlace place, float offset);
    void hideAdMobRectangle(RectanglePlace place);
    void setupAdgRectangle(int count);
    void showAdgRectangle(RectanglePlace place, float offset);
    void hideAdgRectangle(RectanglePlace place);
    void sendScreen(const std::string& name);
    void sendRetention(const std::string& milestone);
    /// Tells whoever plays that the content document has problems: `notice` for the screen,
    /// `problems` the content checker's lines ("FILE:LINE:COLUMN: error: POINTER: message").
    void showContentNotice(const std::string& notice, const std::string& problems);
};

}  // namespace game
