/*
 * Makes a button out of a coloured layer, a centred label and a touch listener. The listener
 * exists only between onEnter() and onExit(), and its handlers capture the button, so the two must
 * stay paired. A press takes both handlers: the first decides whether the touch belongs to the
 * button, the second whether it was released there.
 */
#include "host/HostButton.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "host/OverlayStyle.h"

namespace host {

HostButton* HostButton::create(const std::string& title, const engine::Size& size, const engine::Color4B& color) {
    auto* button = new HostButton();
    if (button->initWithTitle(title, size, color)) {
        button->autorelease();
        return button;
    }
    // Deleted directly because it has not been handed to the autorelease pool yet.
    delete button;
    return nullptr;
}

bool HostButton::initWithTitle(const std::string& title, const engine::Size& size, const engine::Color4B& color) {
    if (!initWithColor(color, size.width, size.height)) return false;
    title_ = title;
    engine::Label* label = makeTitleLabel(title, kButtonFontSize);
    if (label == nullptr) return false;
    label->setPosition(size.width / 2, size.height / 2);
    addChild(label);
    return true;
}

void HostButton::onEnter() {
    engine::LayerColor::onEnter();
    listener_ = engine::EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        // Visibility is tested here because the listener stays registered while the button is
        // hidden; without the test a hidden button would swallow touches.
        return isVisibleInTree() && contains(touch->getLocation());
    };
    listener_->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        // A touch that slid off the button does nothing, and neither does a button with no handler
        // set.
        if (contains(touch->getLocation()) && onPressed_) onPressed_();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void HostButton::onExit() {
    // The check covers an exit with no listener registered.
    if (listener_) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    listener_.reset();
    engine::LayerColor::onExit();
}

bool HostButton::contains(const engine::Vec2& worldPoint) const {
    return getWorldBoundingBox().containsPoint(worldPoint);
}

}  // namespace host
