/*
 * Hands the scene makers of the higher folders to the context and hooks the rectangle set-up to
 * its configuration. Both are stored in the context's own parts, so the wiring lasts as long as
 * the context does.
 */
#include "game/app/GameWiring.h"

#include "game/ads/RectangleAds.h"
#include "game/app/Top.h"
#include "game/config/AppInfo.h"
#include "game/context/GameContext.h"
#include "game/menus/StageSelect.h"
#include "game/navigation/SceneFactories.h"
#include "game/play/DatePlay.h"
#include "game/play/MojiPlay.h"
#include "game/play/Play.h"
#include "game/story/TextScene.h"

namespace game {

void wireGame(GameContext& context) {
    context.sceneFactories() = SceneFactories{
        .title = &Top::createScene,
        .stageList = &StageSelect::createScene,
        .pictureRiddle = &Play::createScene,
        .wordPuzzle = &MojiPlay::createScene,
        .date = &DatePlay::createScene,
        .story = &TextScene::createScene,
    };
    // Runs when a document that lists stages has been applied. A failed request that falls back on
    // the saved copy does not reach it.
    context.appInfo().setOnApplied([&context] { context.rectangleAds().setupRectangle(RectangleAds::kPlaceCount); });
}

}  // namespace game
