#include "game/results/VerdictLayer.h"

#include "engine/scene/Button.h"
#include "engine/scene/Sprite.h"
#include "game/ads/RectangleOwners.h"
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
    SoundManager::getInstance()->playSe(sound);

    auto* bg = PopupSupport::createSprite(background);
    bg->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
    addChild(bg);

    const Size bgSize = bg->getContentSize();
    auto* close = PopupSupport::createButton(closeButton, [this] { this->close(); });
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
    RectangleOwners::getInstance()->hide(NativeManager::Results);
    PopupSupport::notify(onClose, "onClose");
    removeFromParent();
}

}  // namespace game
