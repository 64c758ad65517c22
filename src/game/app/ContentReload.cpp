#include "game/app/ContentReload.h"

#include "engine/core/Log.h"
#include "engine/platform/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/app/Top.h"
#include "game/config/AppInfo.h"
#include "game/content/JsonDocument.h"
#include "game/content/StageManager.h"
#include "game/context/GameContext.h"
#include "game/menus/StageSelect.h"
#include "game/navigation/SceneFactories.h"
#include "game/play/PlaySceneFrame.h"
#include "game/story/TextScene.h"

namespace game {

namespace {

// The scene showing what `shown` showed, made from the content now read; nullptr when the
// screen is not one made from the content (the splash).
engine::Scene* sceneLike(GameContext& context, engine::Node* shown) {
    const StageManager& stages = context.stageManager();
    if (const auto* play = dynamic_cast<const PlaySceneFrame*>(shown)) {
        const int stageId = play->getStageData().stageId;
        const StageManager::StageData* stage = stages.findStage(stageId);
        if (stage == nullptr) return stageListScene(context);
        switch (stage->stageType) {
        case StageManager::PictureRiddle: {
            // The same section when it is still there, else the stage's first.
            const int section = play->sectionId();
            for (const auto& record : stage->sections) {
                if (record.sectionId == section) return pictureRiddleScene(context, stageId, section);
            }
            return stage->sections.empty()
                       ? stageListScene(context)
                       : pictureRiddleScene(context, stageId, stage->sections.front().sectionId);
        }
        case StageManager::WordPuzzle:
            return wordPuzzleScene(context, stageId);
        case StageManager::Date:
            return dateScene(context, stageId);
        }
        return stageListScene(context);
    }
    if (const auto* story = dynamic_cast<const TextScene*>(shown))
        return storyScene(context, story->getStageId());
    if (dynamic_cast<const Top*>(shown) != nullptr) return titleScene(context);
    if (dynamic_cast<const StageSelect*>(shown) != nullptr) return stageListScene(context);
    return nullptr;
}

}  // namespace

bool ContentReload::apply(GameContext& context, const std::string& document) {
    if (const auto refusal = JsonDocument::refusalOf(document)) {
        engine::log("reload: {}", refusal->line(StageManager::kContentFileName));
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* running = director->getRunningScene();
    engine::Node* shown = running != nullptr && !running->isTransition() && !running->getChildren().empty()
                              ? running->getChildren().front()
                              : nullptr;
    // Handled as a response that brought this document: saved as the content file, switches set.
    engine::HttpResponse response;
    response.succeeded = true;
    response.statusCode = 200;
    response.body.assign(document.begin(), document.end());
    // The records the response reads are handed to the emptied stage manager, which takes them
    // as it takes a launch's.
    StageManager& stages = context.stageManager();
    stages.reset();
    AppInfo& info = context.appInfo();
    info.trapTimings.clear();
    info.onResponse(response);
    stages.initialize();
    // The next change of the document is looked at with this one in place.
    info.finishSaving();
    if (shown == nullptr) return true;
    if (engine::Scene* again = sceneLike(context, shown)) director->replaceScene(again);
    return true;
}

}  // namespace game
