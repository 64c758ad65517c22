/*
 * Decides when to ask for a review and shows the prompt that asks. isDue is a separate check for
 * the caller; show builds the dialog, whose init switches the header buttons off, and adds it to
 * the scene layer. Both answers switch those buttons on again and remove the dialog, but only the
 * review answer runs the callback, opens the share link and records the visit that keeps isDue
 * false from then on.
 */
#include "game/menus/ReviewDialog.h"

#include "engine/action/Action.h"
#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "game/context/GameContext.h"
#include "game/platform/NativeManager.h"
#include "game/text/Utility.h"
#include "game/ui/PopupSupport.h"

namespace game {

namespace {
constexpr float kMessageWidth = 420.0f;
constexpr float kMessageHeight = 166.0f;
constexpr float kPopTime = 0.1f;
}  // namespace

bool ReviewDialog::isDue(GameManager& player, int reviewCount) {
    // The order matters: reachedToThreshold counts the opportunity, so it must be skipped once the
    // player has been to the review page.
    return player.notWriteReview() && player.reachedToThreshold(reviewCount);
}

ReviewDialog* ReviewDialog::show(GameContext& context, engine::Node* sceneLayer, const std::string& text,
                                 std::function<void()> onReview,
                                 const std::vector<engine::Button*>& headerButtons) {
    auto* dialog = engine::initNode(new ReviewDialog(context), sceneLayer->getContentSize(), text,
                                    std::move(onReview), headerButtons);
    // When init fails the header buttons are still on, since it switches them off only after the
    // colour layer is ready.
    if (dialog) sceneLayer->addChild(dialog);
    return dialog;
}

bool ReviewDialog::init(const engine::Size& size, const std::string& text, std::function<void()> onReview,
                        const std::vector<engine::Button*>& headerButtons) {
    if (!initWithColor(engine::Color4B{0, 0, 0, 150}, size.width, size.height)) return false;
    onReview_ = std::move(onReview);
    for (auto* button : headerButtons) headerButtons_.emplace_back(button);
    setHeaderButtonsEnabled(false);

    prompt_ = PopupSupport::createSprite(context_, "review/bg_review.png");
    prompt_->setPosition(size.width / 2, size.height / 2);
    prompt_->setScale(0.1f);
    prompt_->runAction(engine::ScaleTo::create(kPopTime, 1.0f));
    addChild(prompt_);
    const engine::Size promptSize = prompt_->getContentSize();

    auto* message =
        Utility::createCustomLabel(context_.localize(), text, 25, kMessageWidth, engine::Color4B::WHITE);
    // The box is fixed rather than fitted to the text, so a short and a long message share the
    // same centre, 60 below the prompt's middle.
    message->setDimensions(kMessageWidth, kMessageHeight);
    message->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    message->setPosition(promptSize.width / 2, promptSize.height / 2 - 60);
    prompt_->addChild(message);

    auto* noThanksButton = PopupSupport::createButton(
        context_, "review/btn_nothanks.png", [this] { onNoThanks(); }, PopupSupport::Sound::Silent);
    const engine::Size noSize = noThanksButton->getContentSize();
    // Leaves 25 at the left and 30 below: a 200 by 80 button is centred at (125, 70). The review
    // button mirrors this on the right.
    noThanksButton->setPosition(noSize.width / 2 + 25, noSize.height / 2 + 30);
    prompt_->addChild(noThanksButton);

    auto* reviewButton = PopupSupport::createButton(
        context_, "review/btn_review.png", [this] { onReviewPressed(); }, PopupSupport::Sound::Silent);
    const engine::Size reviewSize = reviewButton->getContentSize();
    reviewButton->setPosition(promptSize.width - reviewSize.width / 2 - 25, reviewSize.height / 2 + 30);
    prompt_->addChild(reviewButton);
    PopupSupport::declareKeys(this, noThanksButton, reviewButton);
    return true;
}

void ReviewDialog::setHeaderButtonsEnabled(bool enabled) {
    for (const auto& handle : headerButtons_) {
        // A header button may be gone by the time the prompt closes; its weak handle then gives
        // null and is skipped.
        if (auto* button = handle.get()) button->setTouchEnabled(enabled);
    }
}

void ReviewDialog::onNoThanks() {
    // Done before the shrink, so the header answers again without waiting for it. Nothing is
    // recorded here, so the prompt can come due again.
    setHeaderButtonsEnabled(true);
    // The shrink runs on the prompt, a child of this layer, so the removal cannot outlive it.
    prompt_->runAction(engine::Sequence::create(engine::ScaleTo::create(kPopTime, 0.0f),
                                                engine::CallFunc::create([this] { removeFromParent(); })));
}

void ReviewDialog::onReviewPressed() {
    if (onReview_) onReview_();
    context_.nativeManager().openURL(context_.appInfo().shareLink);
    setHeaderButtonsEnabled(true);
    context_.gameManager().haveWriteReview();
    // Last: removal may release this prompt.
    removeFromParent();
}

}  // namespace game
