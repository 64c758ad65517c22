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

engine::Scene* Top::createScene() {
    auto* scene = engine::Scene::create();
    scene->addChild(Top::create(), 0, "main_layer");
    return scene;
}

Top* Top::create() {
    return engine::createNode<Top>();
}

std::string Top::musicImage(bool soundOn) {
    return Localize::getInstance()->getImagePath(soundOn ? "top/btn_music_on" : "top/btn_music_off") + ".png";
}

void Top::preloadBackground() {
    engine::TextureCache::getInstance()->preload({Localize::getInstance()->getImagePath(kBackground)});
}

int Top::getNotClearStageId() {
    StageManager* stages = StageManager::getInstance();
    const int count = static_cast<int>(stages->storyList.size());
    for (int id = 1; id <= count; ++id) {
        if (stages->getStageStatus(id) == StageManager::Playable) return id;
    }
    return 0;
}

bool Top::init() {
    if (!engine::Layer::init()) return false;
    ReachabilityManager::checkNetwork();
    SoundManager::getInstance()->playBgm();
    NativeManager::getInstance()->sendScreen("トップ");

    const engine::Size size = getContentSize();
    background_ = PopupSupport::createSprite(kBackground);
    background_->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(background_);
    addButtons();
    addGestureListener();
    // The title is the last screen: its back asks before the game ends.
    if (engine::KeyFocus* keys = PopupSupport::declareScreenKeys(this, nullptr, startButton_)) {
        keys->setBackAction([] { askToQuit(); });
    }
    return true;
}

void Top::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    DirectStart::getInstance()->openOverTitle();
}

void Top::addButtons() {
    const engine::Size area = background_->getContentSize();
    const float layerHeight = getContentSize().height;

    musicButton_ = engine::Button::create(musicImage(GameManager::getInstance()->isSoundEnable()));
    musicButton_->addTouchEventListener([this](engine::Ref*, engine::Button::TouchEventType type) {
        if (type == engine::Button::TouchEventType::ENDED) toggleMusic();
    });
    const engine::Size music = musicButton_->getContentSize();
    musicButton_->setPosition(area.width - music.width * 0.5f - 130, music.height * 0.5f + 100 + 25);

    reviewButton_ = PopupSupport::createButton(
        "top/btn_review.png", [] { NativeManager::getInstance()->openURL(AppInfo::getInstance()->shareLink); });
    reviewButton_->setPosition(reviewButton_->getContentSize().width * 0.5f + 530,
                               musicButton_->getPositionY());

    startButton_ = PopupSupport::createButton("top/btn_start.png", [this] { start(); });
    startButton_->setPosition(area.width * 0.5f, reviewButton_->getPositionY() + 150);
    startButton_->setScale(kStartScale);

    infoButton_ = PopupSupport::createButton(
        "top/btn_i.png", [] { NativeManager::getInstance()->openURL(AppInfo::getInstance()->privacyUrl); });
    const engine::Size info = infoButton_->getContentSize();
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
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
}

void Top::start() {
    // The start button leaves once, however many touches land on it in one frame.
    if (!isOnTop(this)) return;
    const int stageId = getNotClearStageId();
    if (stageId == 0) {
        showAsOnlyScene(stageListScene());
        return;
    }
    pushSceneWithTransition(sceneForStage(stageId));
}

void Top::askToQuit() {
    HostReply::await(events::kConfirmPositive, events::kConfirmNegative, [] { engine::Director::getInstance()->end(); },
                     {});
    NativeManager::getInstance()->confirmMessage(Localize::getInstance()->getString(kQuitConfirmKey), Localize::getInstance()->getString("yes"),
                                  Localize::getInstance()->getString("no"));
}

void Top::toggleMusic() { musicButton_->loadTextureNormal(musicImage(SoundManager::getInstance()->toggleSound())); }

void Top::countGestureTouch() {
    if (++touchCount_ != kGestureTouches) return;
    SoundManager::getInstance()->playSe(SoundManager::Correct);
    for (int stageCount : AppInfo::getInstance()->cpeStageIds) {
        if (stageCount > 0) StageManager::getInstance()->debug_clearStage(stageCount - 1);
    }
}

}  // namespace game
