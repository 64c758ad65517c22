#include "game/app/Splash.h"

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/Top.h"
#include "game/config/AppInfo.h"
#include "game/context/GameContext.h"
#include "game/content/StageManager.h"
#include "game/content/StorageManager.h"
#include "game/navigation/SceneFactories.h"
#include "game/navigation/SceneNavigation.h"
#include "game/text/Localize.h"
#include "game/ui/PopupSupport.h"

namespace game {

namespace {
constexpr const char* kAppKey = "app_key";
}

engine::Scene* Splash::createScene(GameContext& context) {
    auto* scene = engine::Scene::create();
    scene->addChild(Splash::create(context), 0, "main_layer");
    return scene;
}

Splash* Splash::create(GameContext& context) {
    return engine::createNode<Splash>(context);
}

bool Splash::init(GameContext& context) {
    if (!engine::Layer::init()) return false;
    context_ = &context;
    // The title's background decodes beside the splash's own picture and the configuration.
    Top::preloadBackground(context.localize());
    const engine::Size size = getContentSize();
    engine::Sprite* picture = PopupSupport::createSprite(context, "splash.png");
    picture->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(picture);

    // Every run starts with an empty cache, so it is emptied before the request goes out.
    resetCache(context);
    // The context outlives the request: the session ends the HTTP client before its game.
    context.appInfo().initialize(context.localize().getString(kAppKey),
                                 [&context] { onConfigurationLoaded(context); });
    return true;
}

void Splash::onExit() {
    if (context_ != nullptr) context_->appInfo().finishSaving();
    engine::Layer::onExit();
}

void Splash::onConfigurationLoaded(GameContext& context) {
    // Read only now: a successful response has just replaced the content file.
    context.stageManager().initialize();
    replaceSceneWithTransition(titleScene(context));
}

std::string Splash::cachePath(GameContext& context) {
    return StorageManager::getCachePath(context.localize());
}

bool Splash::isPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of(std::string("/\0", 2)) == std::string::npos;
}

void Splash::resetCache(GameContext& context) {
    const std::string key = context.localize().getString(kAppKey);
    if (!isPlainFileName(key)) {
        engine::log("app key \"{}\" is not a plain file name; the cache directory is left as it is", key);
        return;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = cachePath(context);
    files->removeDirectory(path);
    files->createDirectory(path);
}

}  // namespace game
