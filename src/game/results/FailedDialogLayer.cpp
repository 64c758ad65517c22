#include "game/results/FailedDialogLayer.h"

#include "engine/core/Ref.h"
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
constexpr Color4B kDialogShade{0, 0, 0, 200};

}  // namespace

// The opener may remove the dialog from inside its callback: the dialog, which holds the
// callback, stays alive until the callback has returned.
void FailedDialogLayer::report(const std::function<void()>& callback, const char* what) {
    engine::RefPtr<FailedDialogLayer> keepAlive(this);
    PopupSupport::notify(callback, what);
}

FailedDialogLayer* FailedDialogLayer::create(GameContext& context, const Size& size) {
    return engine::initNode(new FailedDialogLayer(context), size);
}

bool FailedDialogLayer::init(const Size& size) {
    if (!initWithColor(kDialogShade, size.width, size.height)) return false;
    PopupSupport::blockTouchesBelow(this);

    auto* panel = PopupSupport::createSprite(context_, "popup/popup_bg.png");
    panel->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(panel);
    const Size panelSize = panel->getContentSize();

    auto* message =
        Utility::createCustomLabel(context_.localize(), context_.localize().getString(kWrongKeywordKey),
                                   35.0f, panelSize.width - 120.0f, Color4B::BLACK);
    message->setPosition(panelSize.width * 0.5f, panelSize.height - message->getContentSize().height * 0.5f - 50.0f);
    panel->addChild(message);

    auto* close =
        PopupSupport::createButton(context_, "popup/btn_close.png", [this] { report(onClose, "onClose"); });
    close->setPosition(panelSize.width * 0.5f, close->getContentSize().height * 0.5f + 30.0f);
    panel->addChild(close);
    PopupSupport::declareKeys(this, close, close);
    return true;
}

}  // namespace game
