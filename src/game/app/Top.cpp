/*
 * Builds the title from one background picture that carries four buttons, with a touch listener on
 * the layer behind them. A press on start looks up the first playable stage at that moment and
 * either pushes it over the title or, with none left, makes the stage list the sole scene. Links,
 * switches and stage status are read from the context when they are needed, not stored here.
 * Leaving goes through a question to the host, whose answer returns as a custom event.
 */
#include "game/app/Top.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/platform/Texture2D.h"
#include "engine/scene/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/KeyFocus.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/DirectStart.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "game/content/StageManager.h"
#include "game/context/GameContext.h"
#include "game/navigation/SceneFactories.h"
#include "game/navigation/SceneNavigation.h"
#include "game/navigation/StageRouter.h"
#include "game/platform/CustomEvents.h"
#include "game/platform/HostReply.h"
#include "game/platform/NativeManager.h"
#include "game/platform/ReachabilityManager.h"
#include "game/sound/SoundManager.h"
#include "game/text/Localize.h"
#include "game/ui/PopupSupport.h"

namespace game {

namespace {
constexpr float kStartScale = 1.4f;
constexpr const char* kBackground = "top/bg.png";
// The strings-file key of the question asked before the game ends.
constexpr const char* kQuitConfirmKey = "quit_confirm";
}

engine::Scene* Top::createScene(GameContext& context) {
    auto* scene = engine::Scene::create();
    scene->addChild(Top::create(context), 0, "main_layer");
    return scene;
}

Top* Top::create(GameContext& context) {
    return engine::initNode(new Top(context));
}

// The extension is added after the localized path is looked up, so the strings see the name
// without ".png".
std::string Top::musicImage(bool soundOn) const {
    return context_.localize().getImagePath(soundOn ? "top/btn_music_on" : "top/btn_music_off") + ".png";
}

void Top::preloadBackground(Localize& strings) {
    engine::TextureCache::getInstance()->preload({strings.getImagePath(kBackground)});
}

// Ids start at 1, which leaves 0 free to mean none. With three story records and only stage 3
// Playable, the loop passes 1 and 2 and returns 3.
int Top::getNotClearStageId(const StageManager& stages) {
    const int count = static_cast<int>(stages.storyList.size());
    for (int id = 1; id <= count; ++id) {
        if (stages.getStageStatus(id) == StageManager::Playable) return id;
    }
    return 0;
}

bool Top::init() {
    if (!engine::Layer::init()) return false;
    ReachabilityManager::checkNetwork();
    context_.soundManager().playBgm();
    context_.nativeManager().sendScreen("トップ");

    const engine::Size size = getContentSize();
    background_ = PopupSupport::createSprite(context_, kBackground);
    background_->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(background_);
    // Needs background_ in place, for its size and as the parent, and must come before the screen
    // keys are declared, which take startButton_.
    addButtons();
    addGestureListener();
    // The title is the last screen: its back asks before the game ends.
    if (engine::KeyFocus* keys = PopupSupport::declareScreenKeys(this, nullptr, startButton_)) {
        keys->setBackAction([this] { askToQuit(); });
    }
    return true;
}

void Top::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    context_.directStart().openOverTitle();
}

void Top::addButtons() {
    const engine::Size area = background_->getContentSize();
    const float layerHeight = getContentSize().height;

    musicButton_ = engine::Button::create(musicImage(context_.gameManager().isSoundEnable()));
    musicButton_->addTouchEventListener([this](engine::Ref*, engine::Button::TouchEventType type) {
        if (type == engine::Button::TouchEventType::ENDED) toggleMusic();
    });
    const engine::Size music = musicButton_->getContentSize();
    // The buttons are placed in the background's space. With a background 640 wide and a button
    // 100 wide, x is 640 - 50 - 130 = 460. The review button copies this height and the start
    // button sits 150 above that, so the order of these blocks matters.
    musicButton_->setPosition(area.width - music.width * 0.5f - 130, music.height * 0.5f + 100 + 25);

    // The link is read at the press, so it is the one the configuration holds then.
    reviewButton_ = PopupSupport::createButton(context_, "top/btn_review.png", [&context = context_] {
        context.nativeManager().openURL(context.appInfo().shareLink);
    });
    reviewButton_->setPosition(reviewButton_->getContentSize().width * 0.5f + 530,
                               musicButton_->getPositionY());

    startButton_ = PopupSupport::createButton(context_, "top/btn_start.png", [this] { start(); });
    startButton_->setPosition(area.width * 0.5f, reviewButton_->getPositionY() + 150);
    startButton_->setScale(kStartScale);

    infoButton_ = PopupSupport::createButton(context_, "top/btn_i.png", [&context = context_] {
        context.nativeManager().openURL(context.appInfo().privacyUrl);
    });
    const engine::Size info = infoButton_->getContentSize();
    // The height comes from the layer, not the background. A button 60 high on a layer 960 high
    // gets y = 960 - 60 + 20 = 920.
    infoButton_->setPosition(area.width - info.width, layerHeight - info.height + 20);

    for (engine::Button* button : {musicButton_, reviewButton_, startButton_, infoButton_}) {
        background_->addChild(button);
    }
}

void Top::addGestureListener() {
    // Every touch that no button takes counts towards the hidden gesture.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        countGestureTouch();
        // Claims the touch, which together with swallowing keeps it from listeners behind this
        // layer.
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
}

void Top::start() {
    // The start button leaves once, however many touches land on it in one frame.
    if (!isOnTop(this)) return;
    const int stageId = getNotClearStageId(context_.stageManager());
    // No playable stage is left, so the list takes the title's place. A stage is pushed instead,
    // and the title stays beneath it.
    if (stageId == 0) {
        showAsOnlyScene(stageListScene(context_));
        return;
    }
    pushSceneWithTransition(sceneForStage(context_, stageId));
}

void Top::askToQuit() {
    // The wait is set up before the question goes out, so an answer finds its listener. The action
    // captures nothing of the title, and a negative answer has no action.
    HostReply::await(events::kConfirmPositive, events::kConfirmNegative, [] { engine::Director::getInstance()->end(); },
                     {});
    context_.nativeManager().confirmMessage(context_.localize().getString(kQuitConfirmKey),
                                            context_.localize().getString("yes"),
                                            context_.localize().getString("no"));
}

void Top::toggleMusic() {
    // The value toggleSound returns picks the image, so the button follows the switch itself.
    musicButton_->loadTextureNormal(musicImage(context_.soundManager().toggleSound()));
}

void Top::countGestureTouch() {
    // Testing for equality makes the gesture fire on touch 40 alone; touch 41 and later ones
    // return here. The count belongs to this title object, so a newly made title starts from zero.
    if (++touchCount_ != kGestureTouches) return;
    context_.soundManager().playSe(SoundManager::Correct);
    for (int stageCount : context_.appInfo().cpeStageIds) {
        // The configured ids count from 1 and are passed on less one, while 0, the value of a
        // missing number, is skipped. For example, ids 12 and 0 lead to the single call
        // debug_clearStage(11).
        if (stageCount > 0) context_.stageManager().debug_clearStage(stageCount - 1);
    }
}

}  // namespace game
