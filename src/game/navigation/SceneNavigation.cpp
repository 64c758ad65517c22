#include "game/navigation/SceneNavigation.h"

#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"

namespace game {

namespace {

// The scene a fade that has not started yet would bring in (the scene itself otherwise):
// wrapping such a fade in another would add its black to the new one.
engine::Scene* unstarted(engine::Scene* scene) {
    auto* fade = scene->isTransition() ? dynamic_cast<engine::TransitionFade*>(scene) : nullptr;
    if (fade == nullptr || fade == engine::Director::getInstance()->getRunningScene()) return scene;
    return fade->getInScene();
}

}  // namespace

void popSceneWithTransition(float seconds) {
    engine::Director* director = engine::Director::getInstance();
    director->popScene();
    if (director->getSceneCount() == 0) return;  // the last scene is gone: the game has ended
    director->replaceScene(engine::TransitionFade::create(seconds, unstarted(director->getTopScene())));
}

void pushSceneWithTransition(engine::Scene* scene, float seconds) {
    if (scene == nullptr) return;
    engine::Director::getInstance()->pushScene(engine::TransitionFade::create(seconds, scene));
}

void replaceSceneWithTransition(engine::Scene* scene, float seconds) {
    if (scene == nullptr) return;
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(seconds, scene));
}

void showAsOnlyScene(engine::Scene* scene, float seconds) {
    if (scene == nullptr) return;
    engine::Director* director = engine::Director::getInstance();
    // The scenes below the running one were left behind on the way here; they go unseen.
    while (director->getSceneCount() > 1) director->popScene();
    director->replaceScene(engine::TransitionFade::create(seconds, scene));
}

bool isOnTop(const engine::Node* node) {
    const engine::Scene* scene = node ? node->getScene() : nullptr;
    engine::Scene* top = engine::Director::getInstance()->getTopScene();
    if (scene == nullptr || top == nullptr) return false;
    const auto* fade = top->isTransition() ? dynamic_cast<const engine::TransitionFade*>(top) : nullptr;
    return top == scene || (fade && fade->getInScene() == scene);
}

}  // namespace game
