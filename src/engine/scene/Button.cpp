/*
 * Turns touches on a picture into callback reports and swaps the picture to match the button's
 * state. The listener made in init is registered in onEnter and removed in onExit, so touches
 * arrive only between the two. Its handlers judge a touch with canClaimTouches and hitTest, update
 * highlighted_, refresh the picture through showStateImage and call report last, because the
 * callback may change or remove the button. press sends the same reports from code, without a
 * touch.
 */
#include "engine/scene/Button.h"

#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/platform/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// The picture and the title are parts of the button: dumps show them on the button itself.
class ButtonImage : public Sprite {
public:
    bool isDumped() const override { return false; }
};

class ButtonTitle : public Label {
public:
    bool isDumped() const override { return false; }
};

// Null for an empty name: the state then has no picture of its own and showStateImage falls back
// to another.
Texture2D* loadOptionalImage(const std::string& file) {
    return file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
}

}  // namespace

Button::Button() = default;

Button::~Button() = default;

// The button returned is autoreleased, so the caller must add it to a parent or retain it to keep
// it. One whose init fails was never given to the pool and is deleted directly.
Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disabledImage) {
    auto* button = new Button();
    if (button->init(normalImage, selectedImage, disabledImage)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

// The sprite has to exist before loadTextureNormal runs, which positions it and sets its texture
// without a null check. A normal image that cannot be loaded does not make init fail.
bool Button::init(const std::string& normalImage, const std::string& selectedImage,
                  const std::string& disabledImage) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    auto* image = new ButtonImage();
    if (!image->init()) {
        delete image;
        return false;
    }
    image->autorelease();
    normalSprite_ = image;
    addChild(normalSprite_);
    selectedTexture_ = loadOptionalImage(selectedImage);
    disabledTexture_ = loadOptionalImage(disabledImage);
    loadTextureNormal(normalImage);

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // The handlers hold the button as a plain pointer: a counted one would make a cycle, since the
    // button owns the listener.
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        if (!canClaimTouches() || !hitTest(touch->getLocation())) {
            return false;
        }
        highlighted_ = true;
        showStateImage();
        report(TouchEventType::BEGAN);
        return true;
    };
    // A button disabled or hidden while held no longer counts as pressed: releasing it is a cancel.
    listener_->onTouchMoved = [this](Touch* touch, Event*) {
        highlighted_ = canClaimTouches() && hitTest(touch->getLocation());
        showStateImage();
        report(TouchEventType::MOVED);
    };
    listener_->onTouchEnded = [this](Touch* touch, Event*) {
        // Judged afresh at the release instead of read from highlighted_, so what counts is where
        // the touch ends and the button's state at that moment.
        const bool pressed = canClaimTouches() && hitTest(touch->getLocation());
        highlighted_ = false;
        showStateImage();
        report(pressed ? TouchEventType::ENDED : TouchEventType::CANCELED);
    };
    listener_->onTouchCancelled = [this](Touch*, Event*) {
        highlighted_ = false;
        showStateImage();
        report(TouchEventType::CANCELED);
    };
    return true;
}

void Button::loadTextureNormal(const std::string& normalImage) {
    normalImage_ = normalImage;
    normalTexture_ = TextureCache::getInstance()->addImage(normalImage);
    if (!normalTexture_) {
        log("button image {} cannot be loaded", normalImage);
    }
    setContentSize(normalTexture_ ? normalTexture_->getContentSize() : Size());
    // The centre is taken from the size just set, in the button's own coordinates: a 100 x 40
    // image puts the picture and the title at (50, 20).
    const Vec2 centre(contentSize_.width * 0.5f, contentSize_.height * 0.5f);
    normalSprite_->setPosition(centre);
    if (title_ != nullptr) {
        title_->setPosition(centre);
    }
    showStateImage();
}

// Disabled is tested before highlighted, and a state without a texture of its own is passed over.
// A disabled button with no disabled image shows the normal one, because setEnabled has cleared
// highlighted_.
void Button::showStateImage() {
    Texture2D* texture = normalTexture_.get();
    if (!enabled_ && disabledTexture_) {
        texture = disabledTexture_.get();
    } else if (highlighted_ && selectedTexture_) {
        texture = selectedTexture_.get();
    }
    normalSprite_->setTexture(texture);
}

void Button::setTitleText(const std::string& text) {
    if (title_ != nullptr) {
        title_->setString(text);
    } else {
        rebuildTitle(text);
    }
}

const std::string& Button::getTitleText() const {
    // Gives the returned reference something lasting to refer to while there is no title.
    static const std::string none;
    return title_ != nullptr ? title_->getString() : none;
}

void Button::setTitleColor(const Color3B& color) {
    // Kept as well as applied, because rebuildTitle makes a new label and has to colour it again.
    titleColor_ = color;
    if (title_ != nullptr) {
        title_->setTextColor(Color4B{color.r, color.g, color.b, 255});
    }
}

void Button::setTitleFontName(const std::string& fontFile) {
    // Without a title the font is only remembered, and used when the first setTitleText builds
    // one.
    titleFont_ = fontFile;
    if (title_ != nullptr) {
        rebuildTitle(title_->getString());
    }
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    if (title_ != nullptr) {
        rebuildTitle(title_->getString());
    }
}

// The label takes its font and size when it is initialised, so a change of either replaces it. If
// that fails, title_ stays null and the next setTitleText tries again.
void Button::rebuildTitle(std::string text) {
    // Taken by value: the text usually comes from the title being replaced here.
    if (title_ != nullptr) {
        removeChild(title_);
        title_ = nullptr;
    }
    auto* title = new ButtonTitle();
    if (!title->initWithTTF(text, titleFont_, titleFontSize_, Size(), TextHAlignment::CENTER,
                            TextVAlignment::CENTER)) {
        delete title;
        return;
    }
    title->autorelease();
    title->setTextColor(Color4B{titleColor_.r, titleColor_.g, titleColor_.b, 255});
    title->setPosition(Vec2(contentSize_.width * 0.5f, contentSize_.height * 0.5f));
    title_ = title;
    addChild(title_, 1);
}

std::string Button::getDescriptionText() const { return getTitleText(); }

// A touch already held is still followed: it ends as ENDED if the button is enabled again and the
// touch is inside at the release, otherwise as CANCELED.
void Button::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_) {
        highlighted_ = false;
    }
    showStateImage();
}

void Button::setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }

void Button::onEnter() {
    Node::onEnter();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Button::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    highlighted_ = false;
    Node::onExit();
}

bool Button::canClaimTouches() const {
    if (!enabled_ || !touchEnabled_ || !isVisibleInTree()) {
        return false;
    }
    // A disabled button also blocks the buttons nested in it, at any depth. Only its enabled state
    // counts here, not whether it is touch-enabled.
    for (const Node* node = getParent(); node != nullptr; node = node->getParent()) {
        const auto* button = dynamic_cast<const Button*>(node);
        if (button != nullptr && !button->isEnabled()) {
            return false;
        }
    }
    return true;
}

// The button's own box is tested in its local space, from (0, 0) to its content size, while
// clipping ancestors are tested with the world point against their world boxes.
bool Button::hitTest(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    if (!Rect(Vec2(), contentSize_).containsPoint(local)) {
        return false;
    }
    // Inside a clipping ancestor (a scroll view) only the part that is shown can be touched.
    for (const Node* node = getParent(); node != nullptr; node = node->getParent()) {
        if (node->clipsChildren() && !node->getWorldBoundingBox().containsPoint(worldPoint)) {
            return false;
        }
    }
    return true;
}

bool Button::press() {
    if (!canBePressed()) {
        return false;
    }
    // The began callback may remove the button from its parent; this reference keeps it alive for
    // the check and the report that follow.
    RefPtr<Button> keepAlive(this);
    report(TouchEventType::BEGAN);
    // The began report may already have hidden or disabled it, as a touch held on it would.
    report(canBePressed() ? TouchEventType::ENDED : TouchEventType::CANCELED);
    return true;
}

void Button::report(TouchEventType type) {
    // A copy: the callback may replace itself or remove the button.
    const TouchCallback callback = callback_;
    if (callback) {
        callback(this, type);
    }
}

}  // namespace engine
