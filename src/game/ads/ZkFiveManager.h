#pragma once
// The game's wrapper of the Five SDK: one custom-layout rectangle at a time, process-wide,
// made by the plugin the host offers (without one, Five showings do nothing).

namespace five {
class CustomLayoutAd;
}

namespace game {

class ZkFiveManager {
public:
    ZkFiveManager() = delete;

    /// Initialises the SDK with the application id of the strings file and enables loading.
    static void setupFIVEAd();
    /// Replaces the current ad by a new one for the slot and places it when it loaded at once;
    /// an ad still loading leaves the place empty.
    static void showFIVERectangle(int place);
    /// Takes the current ad off the screen and destroys it; nothing when there is none.
    static void hideFIVERectangle();
    /// The current ad object (nullptr when there is none).
    static five::CustomLayoutAd* currentAd();
};

}  // namespace game
