#include "game/results/VerdictLayer.h"

#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "game/ads/RectangleOwners.h"
#include "game/context/GameContext.h"
#include "game/platform/NativeManager.h"
#include "game/ui/PopupSupport.h"

namespace game {

using namespace engine;

bool VerdictLayer::initWithVerdict(SoundManager::SeType sound, const std::string& background,
                                   const std::string& closeButton) {
    if (!Layer::init()) {
        return false;
    }
    PopupSupport::fillScreen(this);
    // The verdict is heard the moment the popup is built, before the opener shows it.
    context_.soundManager().playSe(sound);

    auto* bg = PopupSupport::createSprite(context_, background);
    bg->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    addChild(bg);

    const Size bgSize = bg->getContentSize();
    auto* close = PopupSupport::createButton(context_, closeButton, [this] { this->close(); });
    // The button's lower edge sits on the picture's horizontal centre line.
    close->setPosition(bgSize.width * 0.5f, bgSize.height * 0.5f + close->getContentSize().height * 0.5f);
    close->setScale(1.0f);
    bg->addChild(close);

    PopupSupport::blockTouchesBelow(this);
    PopupSupport::declareKeys(this, close, close);
    return true;
}

void VerdictLayer::close() {
    RefPtr<VerdictLayer> keepAlive(this);
    // Hidden before onClose, so an advertisement the opener shows next stays up.
    context_.rectangleOwners().hide(NativeManager::Results);
    PopupSupport::notify(onClose, "onClose");
    removeFromParent();
}

}  // namespace game
