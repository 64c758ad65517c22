#pragma once
// The game's state as the game's code reaches it: every manager, the player's flags and the
// random source are parts of one context, made by the session that plays (the desktop, the
// browser page, a test) and gone with it. Scenes and popups are handed it when they are made.

namespace engine {
class SettingsStore;
}

namespace game {

class AppInfo;
class DirectStart;
class GameManager;
class Localize;
class NativeManager;
class RandomSource;
class RectangleAds;
class RectangleOwners;
class SoundManager;
class StageManager;
class ZkFiveManager;
struct SceneFactories;

class GameContext {
public:
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;
    virtual ~GameContext() = default;

    /// The content: stages, sections, characters and the per-section progress.
    virtual StageManager& stageManager() = 0;
    /// The remote switches, the questionnaire items and the ad-network draws.
    virtual AppInfo& appInfo() = 0;
    /// The player's stored flags and the in-memory ad counters.
    virtual GameManager& gameManager() = 0;
    /// The texts and image folder of the display language.
    virtual Localize& localize() = 0;
    /// The host activity's methods.
    virtual NativeManager& nativeManager() = 0;
    /// The music and the sound effects.
    virtual SoundManager& soundManager() = 0;
    /// Which network serves each rectangle, and the host calls that show it.
    virtual RectangleAds& rectangleAds() = 0;
    /// Who each rectangle on screen is shown for.
    virtual RectangleOwners& rectangleOwners() = 0;
    /// The Five SDK's one rectangle.
    virtual ZkFiveManager& fiveManager() = 0;
    /// How each kind of scene is made.
    virtual SceneFactories& sceneFactories() = 0;
    /// The stage asked for at start, opened over the title.
    virtual DirectStart& directStart() = 0;
    /// The one generator behind the game's random choices.
    virtual RandomSource& random() = 0;
    /// The settings store the session opened (the engine's).
    virtual engine::SettingsStore& settings() = 0;

    /// The context of the session playing now; nullptr before one is made and after it went.
    /// Only what the host calls without a context of its own (the game's exported callbacks)
    /// and the managers' `getInstance` accessors go through it.
    static GameContext* current();

protected:
    GameContext() = default;
    /// The owner makes its context the current one once every part exists, and takes it back
    /// before they go.
    static void setCurrent(GameContext* context);
};

}  // namespace game
