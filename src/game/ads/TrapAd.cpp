/*
 * Covers the screen with an opaque layer that owns the trap rectangle through RectangleOwners, at
 * a height drawn anew for each popup. The close button gives the place up and removes the layer.
 */
#include "game/ads/TrapAd.h"

#include "engine/core/Random.h"
#include "engine/scene/Button.h"
#include "engine/scene/Director.h"
#include "game/ads/RectangleOwners.h"
#include "game/context/GameContext.h"
#include "game/platform/NativeManager.h"
#include "game/ui/PopupSupport.h"

namespace game {

namespace {
// Design height the ad position is given in before it becomes device pixels.
constexpr float kDesignHeight = 1136.0f;
}  // namespace

TrapAd* TrapAd::create(GameContext& context) {
    return engine::initNode(new TrapAd(context));
}

bool TrapAd::init() {
    if (!initWithColor(engine::Color4B{0, 0, 0, 255})) return false;
    PopupSupport::fillScreen(this);

    context_.rectangleOwners().show(this, NativeManager::TrapAd, drawAdPosition());

    auto* closeButton = PopupSupport::createButton(
        context_, "popup/btn_close.png", [this] { close(); }, PopupSupport::Sound::Silent);
    closeButton->setPosition(getContentSize().width * 0.5f, closeButton->getContentSize().height * 0.5f + 140.0f);
    addChild(closeButton);

    PopupSupport::blockTouchesBelow(this);
    PopupSupport::declareKeys(this, closeButton, closeButton);
    return true;
}

float TrapAd::drawAdPosition() {
    // Six heights are possible, from 320 to 470 design points. With k = 2 and a frame 2272 pixels
    // high, 440 becomes 880.
    const int k = engine::randomInt(-2, 3);
    const float designY = 380.0f + 30.0f * static_cast<float>(k);
    return designY * engine::Director::getInstance()->getFrameSize().height / kDesignHeight;
}

void TrapAd::close() {
    // Ends the holding first, so the layer's removal finds no watch left to report and the
    // rectangle is not hidden twice.
    context_.rectangleOwners().hide(NativeManager::TrapAd);
    removeFromParent();
}

}  // namespace game
