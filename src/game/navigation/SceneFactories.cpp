#include "game/navigation/SceneFactories.h"

#include <utility>

#include "engine/core/Log.h"
#include "game/context/GameContext.h"

namespace game {

namespace {

SceneFactories& factories() { return GameContext::current()->sceneFactories(); }

template <class Factory, class... Args>
engine::Scene* make(const Factory& factory, const char* kind, Args... args) {
    if (!factory) {
        engine::log("no {} scene is registered; nothing opens", kind);
        return nullptr;
    }
    return factory(args...);
}

}  // namespace

void setSceneFactories(SceneFactories replacement) { factories() = std::move(replacement); }

engine::Scene* titleScene() { return make(factories().title, "title"); }

engine::Scene* stageListScene() { return make(factories().stageList, "stage list"); }

engine::Scene* pictureRiddleScene(int stageId, int sectionId) {
    return make(factories().pictureRiddle, "picture riddle", stageId, sectionId);
}

engine::Scene* wordPuzzleScene(int stageId) { return make(factories().wordPuzzle, "word puzzle", stageId); }

engine::Scene* dateScene(int stageId) { return make(factories().date, "date", stageId); }

engine::Scene* storyScene(int stageId) { return make(factories().story, "story", stageId); }

}  // namespace game
