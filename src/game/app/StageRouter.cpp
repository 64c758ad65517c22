/*
 * Chooses the scene for a stage id by looking up its record and switching on the type. An id
 * without a stage record goes to the story scene; an unknown type yields nullptr, which the caller
 * has to handle.
 */
#include "app/StageRouter.h"

#include "content/StageManager.h"
#include "engine/core/Log.h"
#include "play/DatePlay.h"
#include "play/MojiPlay.h"
#include "play/Play.h"
#include "story/TextScene.h"

namespace {
constexpr int kPictureRiddle = 0;
constexpr int kWordPuzzle = 1;
constexpr int kDate = 2;
// A picture-riddle stage always opens at its first question, whatever its progress.
constexpr int kFirstSection = 1;
}  // namespace

engine::Scene* openStage(int stageId) {
    const StageManager::StageData* stage = StageManager::getInstance()->findStage(stageId);
    // This test must precede the switch, which reads the record's type.
    if (stage == nullptr) return TextScene::createScene(stageId);
    switch (stage->stageType) {
        case kPictureRiddle:
            return Play::createScene(stageId, kFirstSection);
        case kWordPuzzle:
            return MojiPlay::createScene(stageId);
        case kDate:
            return DatePlay::createScene(stageId);
        default:
            engine::log("stage {} has the unknown type {}; it opens nothing", stageId, stage->stageType);
            return nullptr;
    }
}
