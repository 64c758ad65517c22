/*
 * Builds the hint offer and reports the player's choice through two callbacks. init measures the
 * pieces as it goes: the background is placed first, the message hangs from its top edge, the
 * see-hint button hangs from the message, and the close button stands on the bottom edge. Either
 * button runs its callback while the dialog is still attached, then removes the dialog.
 */
#include "game/hints/HintDialogLayer.h"

#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/context/GameContext.h"
#include "game/text/Localize.h"
#include "game/text/Utility.h"
#include "game/ui/PopupSupport.h"

namespace game {

HintDialogLayer* HintDialogLayer::create(GameContext& context, int stageId) {
    return engine::initNode(new HintDialogLayer(context), stageId);
}

bool HintDialogLayer::init(int /*stageId*/) {
    if (!initWithColor(engine::Color4B{0, 0, 0, 200})) return false;
    PopupSupport::fillScreen(this);
    const engine::Size size = getContentSize();

    // The dialog's lower edge sits 30 points above the middle of the screen.
    auto* background = PopupSupport::createSprite(context_, "popup/popup_bg.png");
    const engine::Size bg = background->getContentSize();
    background->setPosition(size.width * 0.5f, size.height * 0.5f + bg.height * 0.5f + 30.0f);
    addChild(background);

    auto* messageLabel =
        Utility::createCustomLabel(context_.localize(), context_.localize().getString("hint_confirm"), 35,
                                   bg.width, engine::Color4B::BLACK);
    messageLabel->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    const float messageHeight = messageLabel->getContentSize().height;
    // Positions are centres, hence the half heights. With a background 400 high and a message 80
    // high, this gives 330, so the text starts 30 below the top edge. A see-hint button 60 high
    // then lands at 210, leaving 50 between it and the message.
    const float messageY = bg.height - messageHeight * 0.5f - 30.0f;
    messageLabel->setPosition(bg.width * 0.5f, messageY);
    background->addChild(messageLabel);

    auto* seeHintButton = PopupSupport::createButton(context_, "popup/btn_hint_see.png", [this] {
        PopupSupport::notify(onSeeHint, "onSeeHint");
        removeFromParent();
    });
    seeHintButton->setPosition(bg.width * 0.5f, messageY - messageHeight * 0.5f -
                                                     seeHintButton->getContentSize().height * 0.5f - 50.0f);
    background->addChild(seeHintButton);

    auto* closeButton = PopupSupport::createButton(context_, "popup/btn_close.png", [this] {
        // An opener that needs no word of the closing may leave this callback empty, so it is
        // tested before the call.
        if (onClose) onClose();
        removeFromParent();
    });
    closeButton->setPosition(bg.width * 0.5f, closeButton->getContentSize().height * 0.5f + 40.0f);
    background->addChild(closeButton);

    PopupSupport::blockTouchesBelow(this);
    PopupSupport::declareKeys(this, closeButton, seeHintButton);
    return true;
}

}  // namespace game
