/*
 * Supplies the layout, touch, picture, button and keyboard pieces that popups and screens are
 * assembled from. The functions keep no state of their own: what must last is held by the node or
 * listener they set up, and the game context passed in provides the localised paths and the tap
 * sound.
 */
#include "game/ui/PopupSupport.h"

#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/scene/Button.h"
#include "engine/scene/Director.h"
#include "engine/scene/KeyFocus.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/context/GameContext.h"
#include "game/sound/SoundManager.h"
#include "game/text/Localize.h"

namespace game {

using namespace engine;

void PopupSupport::fillScreen(Layer* layer) {
    layer->setIgnoreAnchorPointForPosition(false);
    layer->setContentSize(Director::getInstance()->getVisibleSize());
}

void PopupSupport::blockTouchesBelow(Node* node) {
    auto* listener = EventListenerTouchOneByOne::create();
    // Returning true below claims the touch, and swallowing then keeps it from listeners further
    // down; blocking needs both. Scene graph priority ties the listener to the node's place in the
    // scene.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

Sprite* PopupSupport::createSprite(GameContext& context, const std::string& image) {
    const std::string path = context.localize().getImagePath(image);
    if (auto* sprite = Sprite::create(path)) {
        return sprite;
    }
    log("popup picture missing: {}", path);
    return Sprite::create();
}

Button* PopupSupport::createButton(GameContext& context, const std::string& image,
                                   std::function<void()> action, Sound sound) {
    auto* button = Button::create(context.localize().getImagePath(image));
    // The closure holds a reference to the sound manager, so the context must outlive the button.
    // The action is called unchecked and must not be empty.
    button->addTouchEventListener([&sounds = context.soundManager(), action = std::move(action), sound](
                                      Ref*, Button::TouchEventType type) {
        if (type != Button::TouchEventType::ENDED) {
            return;
        }
        if (sound == Sound::Tap) {
            sounds.playSe(SoundManager::Tap);
        }
        action();
    });
    return button;
}

namespace {

KeyFocus* attachKeys(Node* owner, bool modal, Button* back, Button* defaultButton) {
    KeyFocus* keys = KeyFocus::attach(owner, modal);
    // A null result from attach is passed on with no buttons set, so callers that use the result
    // must allow for it.
    if (keys != nullptr) {
        keys->setBackButton(back);
        keys->setDefaultButton(defaultButton);
    }
    return keys;
}

}  // namespace

KeyFocus* PopupSupport::declareKeys(Node* popup, Button* back, Button* defaultButton) {
    return attachKeys(popup, true, back, defaultButton);
}

KeyFocus* PopupSupport::declareScreenKeys(Node* screen, Button* back, Button* defaultButton) {
    return attachKeys(screen, false, back, defaultButton);
}

void PopupSupport::notify(const std::function<void()>& callback, const char* what) {
    // Calling an empty std::function would throw, so it is logged and skipped instead.
    if (!callback) {
        log("popup callback {} is not assigned", what);
        return;
    }
    callback();
}

}  // namespace game
