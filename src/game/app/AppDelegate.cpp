#include "game/app/AppDelegate.h"

#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "game/app/GameWiring.h"
#include "game/app/Splash.h"
#include "game/content/GameManager.h"
#include "game/content/StageManager.h"
#include "game/context/GameContext.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
constexpr float kDesignWidth = 640.0f;
constexpr float kDesignHeight = 1136.0f;
constexpr float kFrameInterval = 1.0f / 60.0f;
// Appended after the engine's own, in this order.
constexpr const char* kSearchPaths[] = {"sound", "data", "particle", "localizable"};
}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    // The desktop session has already made the window or the offscreen surface ("Vornik").
    engine::Director* director = engine::Director::getInstance();
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight);
    director->setAnimationInterval(kFrameInterval);
    for (const char* path : kSearchPaths) engine::FileUtils::getInstance()->addSearchPath(path);

    // The only place the first section becomes playable; every later unlock follows from play.
    GameManager& flags = context_.gameManager();
    if (flags.isFirstBoot()) {
        context_.stageManager().setSectionStatus(1, 1, StageManager::Playable);
        flags.updateFirstBoot();
    }
    context_.soundManager().initialize();
    wireGame(context_);
    director->runWithScene(Splash::createScene(context_));
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
}

}  // namespace game
