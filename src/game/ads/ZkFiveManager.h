#pragma once
// The game's wrapper of the Five SDK: one custom-layout rectangle at a time, process-wide,
// made by the plugin the host offers (without one, Five showings do nothing).

#include <memory>

namespace five {
class CustomLayoutAd;
}

namespace game {

class GameContext;

class ZkFiveManager {
public:
    /// The ad ids are those of the context's strings.
    explicit ZkFiveManager(GameContext& context);
    ~ZkFiveManager();
    ZkFiveManager(const ZkFiveManager&) = delete;
    ZkFiveManager& operator=(const ZkFiveManager&) = delete;

    /// The current context's (a one-line accessor onto GameContext::current()).
    static ZkFiveManager* getInstance();

    /// Initialises the SDK with the application id of the strings file and enables loading.
    void setupFIVEAd();
    /// Replaces the current ad by a new one for the slot and places it when it loaded at once;
    /// an ad still loading leaves the place empty.
    void showFIVERectangle(int place);
    /// Takes the current ad off the screen and destroys it; nothing when there is none.
    void hideFIVERectangle();
    /// The current ad object (nullptr when there is none).
    five::CustomLayoutAd* currentAd();

private:
    GameContext& context_;
    std::unique_ptr<five::CustomLayoutAd> ad_;
};

}  // namespace game
