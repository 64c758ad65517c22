#pragma once
// Every piece of the game's state, made fresh and owned by the session that plays: the
// desktop run, the browser page, each test. Making one is the start of a process's game
// state; destroying it ends it, so nothing of one session reaches the next.

#include "game/ads/RectangleAds.h"
#include "game/ads/RectangleOwners.h"
#include "game/ads/ZkFiveManager.h"
#include "game/app/DirectStart.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "game/content/StageManager.h"
#include "game/context/GameContext.h"
#include "game/context/RandomSource.h"
#include "game/navigation/SceneFactories.h"
#include "game/platform/NativeManager.h"
#include "game/sound/SoundManager.h"
#include "game/text/Localize.h"

namespace game {

class GameState final : public GameContext {
public:
    /// Every part at its start state (no content, no switches, counters at zero, the random
    /// source seeded as the C library starts); the new state is the current context until it
    /// is destroyed. The settings are those of the engine's store, which the session opens.
    GameState();
    ~GameState() override;

    StageManager& stageManager() override { return stageManager_; }
    AppInfo& appInfo() override { return appInfo_; }
    GameManager& gameManager() override { return gameManager_; }
    Localize& localize() override { return localize_; }
    NativeManager& nativeManager() override { return nativeManager_; }
    SoundManager& soundManager() override { return soundManager_; }
    RectangleAds& rectangleAds() override { return rectangleAds_; }
    RectangleOwners& rectangleOwners() override { return rectangleOwners_; }
    ZkFiveManager& fiveManager() override { return fiveManager_; }
    SceneFactories& sceneFactories() override { return sceneFactories_; }
    DirectStart& directStart() override { return directStart_; }
    RandomSource& random() override { return random_; }
    engine::SettingsStore& settings() override;

private:
    // The parts hold the context and reach each other through it only once they all exist.
    RandomSource random_;
    NativeManager nativeManager_;
    Localize localize_{*this};
    GameManager gameManager_{*this};
    StageManager stageManager_{*this};
    AppInfo appInfo_{*this};
    SoundManager soundManager_{*this};
    ZkFiveManager fiveManager_{*this};
    RectangleAds rectangleAds_{*this};
    RectangleOwners rectangleOwners_{*this};
    SceneFactories sceneFactories_;
    DirectStart directStart_{*this};
};

}  // namespace game
