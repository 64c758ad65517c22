/*
 * Makes scenes by kind without knowing their classes. Each public function picks one factory out
 * of the context's SceneFactories and hands it to make, which either runs it with the context and
 * the ids or logs the missing kind and gives nullptr. Nothing is kept here, so what a call opens
 * depends on what the context holds at that moment.
 */
#include "game/navigation/SceneFactories.h"

#include "engine/core/Log.h"
#include "game/context/GameContext.h"

namespace game {

namespace {

template <class Factory, class... Args>
engine::Scene* make(const Factory& factory, const char* kind, GameContext& context, Args... args) {
    // Calling an empty std::function throws std::bad_function_call, so a kind without a factory
    // has to end here.
    if (!factory) {
        engine::log("no {} scene is registered; nothing opens", kind);
        return nullptr;
    }
    return factory(context, args...);
}

}  // namespace

engine::Scene* titleScene(GameContext& context) {
    return make(context.sceneFactories().title, "title", context);
}

engine::Scene* stageListScene(GameContext& context) {
    return make(context.sceneFactories().stageList, "stage list", context);
}

// Both ids are plain ints, so swapping them would still compile.
engine::Scene* pictureRiddleScene(GameContext& context, int stageId, int sectionId) {
    return make(context.sceneFactories().pictureRiddle, "picture riddle", context, stageId, sectionId);
}

engine::Scene* wordPuzzleScene(GameContext& context, int stageId) {
    return make(context.sceneFactories().wordPuzzle, "word puzzle", context, stageId);
}

engine::Scene* dateScene(GameContext& context, int stageId) {
    return make(context.sceneFactories().date, "date", context, stageId);
}

engine::Scene* storyScene(GameContext& context, int stageId) {
    return make(context.sceneFactories().story, "story", context, stageId);
}

}  // namespace game
