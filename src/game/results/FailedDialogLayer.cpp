/*
 * Builds the wrong-keyword dialog on the shade and panel that RetryDialog provides. The localised
 * message hangs from the panel's top and the close button stands on its bottom, so either can
 * change height without moving the other.
 */
#include "game/results/FailedDialogLayer.h"

#include "engine/scene/Button.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/context/GameContext.h"
#include "game/text/Localize.h"
#include "game/text/Utility.h"
#include "game/ui/PopupSupport.h"

namespace game {

using namespace engine;

namespace {

// The strings-file key of the wrong-keyword message.
constexpr const char* kWrongKeywordKey = "keyword_wrong";

}  // namespace

FailedDialogLayer* FailedDialogLayer::create(GameContext& context, const Size& size) {
    return engine::initNode(new FailedDialogLayer(context), size);
}

bool FailedDialogLayer::init(const Size& size) {
    if (!initShade(size)) return false;

    auto* panel = addPanel("popup/popup_bg.png");
    const Size panelSize = panel->getContentSize();

    // Wrapped 120 narrower than the panel, leaving 60 free on each side: a panel 600 wide gives
    // lines of up to 480.
    auto* message =
        Utility::createCustomLabel(context_.localize(), context_.localize().getString(kWrongKeywordKey),
                                   35.0f, panelSize.width - 120.0f, Color4B::BLACK);
    message->setPosition(panelSize.width * 0.5f, panelSize.height - message->getContentSize().height * 0.5f - 50.0f);
    panel->addChild(message);

    auto* close =
        PopupSupport::createButton(context_, "popup/btn_close.png", [this] { report(onClose, "onClose"); });
    close->setPosition(panelSize.width * 0.5f, close->getContentSize().height * 0.5f + 30.0f);
    panel->addChild(close);
    // The only button takes both key roles.
    PopupSupport::declareKeys(this, close, close);
    return true;
}

}  // namespace game
