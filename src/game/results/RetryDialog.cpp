/*
 * Builds the shaded backdrop and centred panel for a dialog, and runs its callbacks while holding
 * a reference to it.
 */
#include "game/results/RetryDialog.h"

#include "engine/core/Ref.h"
#include "engine/scene/Sprite.h"
#include "game/ui/PopupSupport.h"

namespace game {

namespace {

// Alpha 200 of 255 lets about a fifth of the popup underneath show through.
constexpr engine::Color4B kDialogShade{0, 0, 0, 200};

}  // namespace

bool RetryDialog::initShade(const engine::Size& size) {
    if (!initWithColor(kDialogShade, size.width, size.height)) return false;
    PopupSupport::blockTouchesBelow(this);
    return true;
}

engine::Sprite* RetryDialog::addPanel(const std::string& picture, float lift) {
    auto* panel = PopupSupport::createSprite(context_, picture);
    const engine::Size size = getContentSize();
    // Needs the size set by initShade(): on 640 by 960, a lift of 40 puts the centre at 320, 520.
    panel->setPosition(size.width * 0.5f, size.height * 0.5f + lift);
    addChild(panel);
    return panel;
}

void RetryDialog::report(const std::function<void()>& callback, const char* what) {
    engine::RefPtr<RetryDialog> keepAlive(this);
    PopupSupport::notify(callback, what);
}

}  // namespace game
