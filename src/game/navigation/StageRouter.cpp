/*
 * Chooses the scene that plays a stage id. The id is looked up among the playable stages, the type
 * found there selects one of the scene functions, and that function makes the scene through the
 * context's factories. The result can therefore be nullptr for a known type too, when its factory
 * is empty.
 */
#include "game/navigation/StageRouter.h"

#include "engine/core/Log.h"
#include "game/content/StageManager.h"
#include "game/context/GameContext.h"
#include "game/navigation/SceneFactories.h"

namespace game {

namespace {
// A picture-riddle stage always opens at its first question, whatever its progress.
constexpr int kFirstSection = 1;
}  // namespace

engine::Scene* sceneForStage(GameContext& context, int stageId) {
    const StageManager::StageData* stage = context.stageManager().findStage(stageId);
    // An id without a playable stage is no error: it belongs to the story.
    if (stage == nullptr) return storyScene(context, stageId);
    switch (stage->stageType) {
        case StageManager::PictureRiddle:
            return pictureRiddleScene(context, stageId, kFirstSection);
        case StageManager::WordPuzzle:
            return wordPuzzleScene(context, stageId);
        case StageManager::Date:
            return dateScene(context, stageId);
        default:
            engine::log("stage {} has the unknown type {}; it opens nothing", stageId, stage->stageType);
            return nullptr;
    }
}

}  // namespace game
