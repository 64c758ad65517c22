#include "game/navigation/SceneNavigation.h"

#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"

namespace game {

void popSceneWithTransition(float seconds) {
    engine::Director* director = engine::Director::getInstance();
    director->popScene();
    if (director->getSceneCount() == 0) return;  // the last scene is gone: the game has ended
    director->replaceScene(engine::TransitionFade::create(seconds, director->getTopScene()));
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

}  // namespace game
