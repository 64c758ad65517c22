/*
 * Hands the navigation code one creation function per kind of scene; only the functions are passed
 * on, so no scene is built until one is asked for.
 */
#include "game/app/GameScenes.h"

#include "game/app/Top.h"
#include "game/menus/StageSelect.h"
#include "game/navigation/SceneFactories.h"
#include "game/play/DatePlay.h"
#include "game/play/MojiPlay.h"
#include "game/play/Play.h"
#include "game/story/TextScene.h"

namespace game {

void registerGameScenes() {
    setSceneFactories({
        .title = &Top::createScene,
        .stageList = &StageSelect::createScene,
        .pictureRiddle = &Play::createScene,
        .wordPuzzle = &MojiPlay::createScene,
        .date = &DatePlay::createScene,
        .story = &TextScene::createScene,
    });
}

}  // namespace game
