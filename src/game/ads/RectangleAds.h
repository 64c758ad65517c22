#pragma once
// Rectangle ads and the footer banner: which network serves a place, and the host calls that
// keep exactly one rectangle per place on screen. Popups reach these through RectangleOwners.

#include "game/platform/NativeManager.h"

namespace game {

class GameContext;

class RectangleAds {
public:
    /// The draws are the context's AppInfo's, the calls its host's and Five manager's.
    explicit RectangleAds(GameContext& context) : context_(context) {}
    RectangleAds(const RectangleAds&) = delete;
    RectangleAds& operator=(const RectangleAds&) = delete;

    /// The current context's (a one-line accessor onto GameContext::current()).
    static RectangleAds* getInstance();

    /// Rectangles prepared once a configuration has arrived: as many as there are places.
    static constexpr int kPlaceCount = 5;

    /// Prepares the networks: AdMob's rectangles, AdGeneration's when the configuration can
    /// draw it, and the Five SDK (always).
    void setupRectangle(int count);
    /// Hides the banner, then shows the place's rectangle from the network drawn for it (the
    /// trap ad's own draw for its place; nothing while the rectangles are switched off for the
    /// others), hiding the place on the two other networks. The offset reaches the host as it is.
    /// Returns the network drawn (AppInfo::kNoNetwork when nothing was drawn).
    int showRectangle(NativeManager::RectanglePlace place, float offset);
    /// Hides the place's rectangle on the network that last showed one and brings the banner back.
    void hideRectangle(NativeManager::RectanglePlace place);
    /// Another place takes the screen for a while: this one's rectangle goes from the network
    /// that showed it, and the banner stays hidden.
    void putAwayRectangle(NativeManager::RectanglePlace place, int network);
    /// The place comes back from under another one on the network it showed before, with no new
    /// draw and no banner in between; its next hide goes to that network.
    void bringBackRectangle(NativeManager::RectanglePlace place, float offset, int network);

private:
    /// Shows the place on the network and hides it on the two others (nothing for no network).
    void showOn(NativeManager::RectanglePlace place, float offset, int network);
    void hideOn(NativeManager::RectanglePlace place, int network);
    /// The draw a later hide of the place goes to.
    int& lastDraw(NativeManager::RectanglePlace place);

    GameContext& context_;
};

}  // namespace game
