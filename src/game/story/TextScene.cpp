/*
 * Runs a story stage from its picture to the scene that follows it. init calls setIllust, which
 * loads the record, builds the picture and then starts the pages, either directly or from the
 * callback that ends the ending animation. Taps come back from the pager to onPageTapped, and the
 * one that passes the last page leads to finish, which stores the progress and chooses the next
 * scene. These steps share the loaded record, so it must be set before paging begins.
 */
#include "game/story/TextScene.h"

#include <fmt/format.h>

#include "engine/action/Action.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/content/ProgressRules.h"
#include "game/context/GameContext.h"
#include "game/navigation/SceneFactories.h"
#include "game/navigation/SceneNavigation.h"
#include "game/navigation/StageRouter.h"
#include "game/platform/NativeManager.h"
#include "game/sound/SoundManager.h"
#include "game/text/Localize.h"

namespace game {

namespace {
constexpr float kEndingFrameSeconds = 0.2f;
constexpr const char* kEndingLastFrame = "text/ending2_6.png";
}  // namespace

engine::Scene* TextScene::createScene(GameContext& context, int stageId) {
    auto* scene = engine::Scene::create();
    // If the layer cannot be made, the scene is still returned, without a child.
    if (TextScene* layer = TextScene::create(context, stageId)) scene->addChild(layer, 0, "main_layer");
    return scene;
}

TextScene::TextScene(GameContext& context)
    : context_(context), pager_(context.localize(), context.soundManager()) {}

TextScene* TextScene::create(GameContext& context, int stageId) {
    return engine::initNode(new TextScene(context), stageId);
}

std::vector<std::string> TextScene::split(const std::string& text, char separator) {
    return StoryPager::split(text, separator);
}

bool TextScene::init(int stageId) {
    if (!engine::Layer::init()) return false;
    stageId_ = stageId;
    pager_.onPageTapped = [this] { onPageTapped(); };
    setIllust();
    return true;
}

void TextScene::setIllust() {
    context_.nativeManager().sendScreen(fmt::format("ステージ{}", stageId_));
    // On a repeated call the old picture goes first and takes the ending sprite, its child, with
    // it; hence that pointer is cleared next.
    if (pager_.getPicture() != nullptr) pager_.close();
    ending_ = nullptr;
    record_ = context_.stageManager().getData(stageId_);
    if (record_.stageId == -1)
        engine::log("stage {} has no story; an empty page leads back to stage selection", stageId_);
    pager_.addPicture(this, record_);
    // For stage 29 the page button does not exist until the animation is over, so taps turn
    // nothing meanwhile.
    if (stageId_ == kEndingToStageSelect) {
        addEndingAnimation();
    } else {
        setText();
    }
}

void TextScene::setText() {
    pager_.start(record_);
}

void TextScene::addEndingAnimation() {
    const engine::Size size = getContentSize();
    ending_ = engine::Sprite::create(context_.localize().getImagePath(kEndingLastFrame));
    // Even without its picture the sprite is needed, because it runs the action that calls
    // setText.
    if (ending_ == nullptr) ending_ = engine::Sprite::create();
    ending_->setPosition(size.width * 0.5f, size.height * 0.5f);
    pager_.getPicture()->addChild(ending_);

    std::vector<std::string> frames;
    for (int frame = 1; frame <= 6; ++frame) {
        frames.push_back(context_.localize().getImagePath(fmt::format("text/ending2_{}.png", frame)));
    }
    auto* animation = engine::Animation::create(frames, kEndingFrameSeconds);
    // Six frames of 0.2 seconds delay the text by about 1.2 seconds; restoring the original frame
    // then leaves ending2_6, the picture the sprite was created with.
    animation->setRestoreOriginalFrame(true);
    ending_->runAction(engine::Sequence::create(engine::Animate::create(animation),
                                                engine::CallFunc::create([this] { setText(); })));
}

void TextScene::onPageTapped() {
    // Past the last page the story leaves; a further touch of the same frame finds it no
    // longer on top and turns nothing, so the next stage opens once.
    if (!isOnTop(this)) return;
    if (record_.stageId == -1) {
        // No story under this id (past the last stage, or content that skips it): nothing to
        // store and nothing to chain into, so the player goes back to the list.
        context_.soundManager().playSe(SoundManager::Tap);
        showAsOnlyScene(stageListScene(context_));
        return;
    }
    if (pager_.turnPage()) finish();
}

void TextScene::finish() {
    // Stored ahead of the branches below, so both endings are marked cleared too.
    context_.stageManager().setSectionStatus(stageId_, 1, StageManager::Cleared);
    if (stageId_ == kEndingToStageSelect) {
        showAsOnlyScene(stageListScene(context_));
        return;
    }
    if (stageId_ == kEndingToTitle) {
        showAsOnlyScene(titleScene(context_));
        return;
    }
    // The record is a real story here, since onPageTapped has already turned away the id -1. The
    // next section is opened before its scene is pushed.
    const StageSection next = ProgressRules::sectionAfter(record_, 1);
    context_.stageManager().openSection(next.stageId, next.sectionId);
    pushSceneWithTransition(sceneForStage(context_, next.stageId));
}

}  // namespace game
