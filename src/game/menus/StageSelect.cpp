/*
 * Assembles the stage-select scene and decides where its two exits lead. init builds the
 * background, the back button and a still empty list; each onEnter then fills the list and calls
 * backView, which replaces the back action. A tap travels from the list through onStageTap to
 * openTappedStage, which pushes the stage's scene over this one, so popping that scene runs
 * onEnter again.
 */
#include "game/menus/StageSelect.h"

#include "engine/action/Action.h"
#include "engine/scene/Button.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/context/GameContext.h"
#include "game/menus/StageSelectLayer.h"
#include "game/navigation/SceneFactories.h"
#include "game/navigation/SceneNavigation.h"
#include "game/navigation/StageRouter.h"
#include "game/platform/NativeManager.h"
#include "game/platform/ReachabilityManager.h"
#include "game/sound/SoundManager.h"
#include "game/ui/PopupSupport.h"

namespace game {

namespace {
// While the list runs this move it ignores taps, so a tap that brought the player here
// cannot also open a stage.
constexpr float kSettleSeconds = 0.5f;
}  // namespace

engine::Scene* StageSelect::createScene(GameContext& context) {
    auto* scene = engine::Scene::create();
    scene->addChild(StageSelect::create(context), 0, "main_layer");
    return scene;
}

StageSelect* StageSelect::create(GameContext& context) {
    return engine::initNode(new StageSelect(context));
}

bool StageSelect::init() {
    if (!engine::Layer::init()) return false;
    ReachabilityManager::checkNetwork();

    const engine::Size size = getContentSize();
    engine::Sprite* background = PopupSupport::createSprite(context_, "stage/bg.png");
    background->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(background);
    const engine::Size area = background->getContentSize();

    // The back button leaves once, however many touches land on it in one frame.
    backButton = PopupSupport::createButton(context_, "stage/btn_back.png", [this] {
        if (backAction && isOnTop(this)) backAction();
    });
    backButton->setPosition(backButton->getContentSize().width * 0.5f + 15, area.height - 50);
    background->addChild(backButton);
    // Holds only until the first onEnter, when backView installs the version that may show a
    // video.
    backAction = [this] { showAsOnlyScene(titleScene(context_)); };

    stageList = StageSelectLayer::create(context_);
    stageList->setPosition(area.width * 0.5f, stageList->getContentSize().height * 0.5f + 100);
    stageList->onStageTap = [this](int stageId) { openTappedStage(stageId); };
    background->addChild(stageList);
    PopupSupport::declareScreenKeys(this, backButton, nullptr);
    return true;
}

void StageSelect::onEnter() {
    engine::Layer::onEnter();
    // Play in a stage pushed from here may have changed the progress, so the rows are read afresh;
    // the list also returns to its top.
    stageList->resetScroll();
    backView();
}

void StageSelect::backView() {
    context_.nativeManager().sendScreen("ステージ選択");
    const float centreX = stageList->getParent()->getContentSize().width * 0.5f;
    // The target is the place init gave the list, so nothing visibly moves. What counts is the
    // running action: StageSelectLayer::onTouchBegan picks no stage while there is one.
    stageList->runAction(
        engine::MoveTo::create(kSettleSeconds, engine::Vec2(centreX, stageList->getPositionY())));
    backAction = [this] {
        // The title is requested whether or not a video is ready.
        showAsOnlyScene(titleScene(context_));
        // Shown as an advertisement on the way out; it grants nothing.
        if (context_.nativeManager().isReadyVideo()) context_.nativeManager().showVideoReward();
    };
}

void StageSelect::openTappedStage(int stageId) {
    // Checked before the sound, so a dropped second tap is silent too. stageId is the row's place
    // counted from one: the third row gives 3.
    if (!isOnTop(this)) return;
    context_.soundManager().playSe(SoundManager::Tap);
    pushSceneWithTransition(sceneForStage(context_, stageId));
}

}  // namespace game
