/*
 * Implements a tap-to-edit text field built from child nodes: an optional stretched picture, a
 * label that is rebuilt whenever the text or its style changes, and a blinking caret. One
 * file-level pointer names the box being edited, so starting a box first ends the one before it.
 * Touches lead to beginEditing and endEditing through a listener that is added in onEnter and
 * removed in onExit. insertText and deleteBackward change text_, rebuild the label and then report
 * to the delegate, while setText changes the text without a report.
 */
#include "engine/scene/EditBox.h"

#include <utf8.h>

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/platform/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// The one box that receives typed text; cleared when it stops editing or leaves the scene.
EditBox* editingBox = nullptr;

// Inset of the text from the left edge; the same amount is kept free on the right when
// refreshLabel works out the room.
constexpr float kTextMargin = 8.0f;

// The background and the text are parts of the box: dumps show the box only.
class EditBoxBackground : public Sprite {
public:
    bool isDumped() const override { return false; }
};

class EditBoxText : public Label {
public:
    bool isDumped() const override { return false; }
};

class EditBoxCaret : public LayerColor {
public:
    bool isDumped() const override { return false; }
};

constexpr float kCaretWidth = 2.0f;
constexpr float kCaretBlinkSeconds = 0.5f;

// The text must not be empty, because the loop steps back before it tests; deleteBackward checks
// this. For "aé" (bytes 61 C3 A9) it steps over A9, stops at the lead byte C3 and erases both,
// which leaves "a".
void removeLastCharacter(std::string& text) {
    auto end = text.end();
    // Step back over UTF-8 continuation bytes to the lead byte of the last character.
    do {
        --end;
    } while (end != text.begin() && (static_cast<unsigned char>(*end) & 0xC0) == 0x80);
    text.erase(end, text.end());
}

}  // namespace

EditBox::EditBox() = default;

EditBox::~EditBox() {
    // A box can be destroyed while it is being edited; without this, getEditing would return a
    // dangling pointer.
    if (editingBox == this) {
        editingBox = nullptr;
    }
}

EditBox* EditBox::create(const Size& size, const std::string& backgroundImage) {
    auto* box = new EditBox();
    // The box joins the autorelease pool only once init has succeeded; a failed one is deleted
    // directly, so it must not be in the pool.
    if (box->init(size, backgroundImage)) {
        box->autorelease();
        return box;
    }
    delete box;
    return nullptr;
}

bool EditBox::init(const Size& size, const std::string& backgroundImage) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(size);
    if (!backgroundImage.empty()) {
        auto* background = new EditBoxBackground();
        // A picture that cannot be loaded is dropped and the box goes on without a background.
        if (background->initWithFile(backgroundImage)) {
            background->autorelease();
            background->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
            const Size picture = background->getContentSize();
            // Stretches the picture to the box: a 100x20 picture in a 200x40 box gets scales 2 and
            // 2. The test keeps an empty picture from causing a division by zero.
            if (picture.width > 0.0f && picture.height > 0.0f) {
                background->setScale(size.width / picture.width, size.height / picture.height);
            }
            // Z-order -1 sorts the picture ahead of siblings at 0 or above, even those added
            // later, such as a rebuilt label.
            addChild(background, -1);
        } else {
            delete background;
        }
    }
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        // A hidden box, or one under a hidden ancestor, treats a touch inside it as a miss, so
        // that touch ends editing too.
        if (isVisibleInTree() && contains(touch->getLocation())) {
            return true;
        }
        // A touch anywhere else closes the keyboard.
        endEditing();
        return false;
    };
    listener_->onTouchEnded = [this](Touch* touch, Event*) {
        // Editing starts on release and only if the finger is still inside, so sliding off the box
        // cancels the tap.
        if (contains(touch->getLocation())) {
            beginEditing();
        }
    };
    auto* caret = new EditBoxCaret();
    if (!caret->initWithColor(Color4B::BLACK, kCaretWidth, fontSize_)) {
        delete caret;
        return false;
    }
    caret->autorelease();
    caret->setVisible(false);
    caret_ = caret;
    addChild(caret_);
    refreshLabel();
    return true;
}

// The point is converted to the box's own coordinates first, so the plain rectangle from (0, 0) to
// the content size holds whatever the scale or position of the box and its ancestors.
bool EditBox::contains(const Vec2& worldPoint) const {
    return Rect(Vec2(), contentSize_).containsPoint(convertToNodeSpace(worldPoint));
}

// The delegate is not told, so it can call this from editBoxTextChanged without being called
// again.
void EditBox::setText(const std::string& text) {
    text_ = text;
    refreshLabel();
}

void EditBox::setFont(const std::string& fontFile, float size) {
    fontFile_ = fontFile;
    fontSize_ = size;
    refreshLabel();
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refreshLabel();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    refreshLabel();
}

void EditBox::setPlaceholderFontSize(float size) {
    placeholderFontSize_ = size;
    refreshLabel();
}

// Replaces the label instead of updating it. removeChild gives up the parent's reference, so
// label_ must be cleared before any early return; it stays null when there is nothing to show.
void EditBox::refreshLabel() {
    if (label_ != nullptr) {
        removeChild(label_);
        label_ = nullptr;
    }
    const bool showPlaceholder = text_.empty();
    const std::string& shown = showPlaceholder ? placeholder_ : text_;
    if (shown.empty()) {
        return;
    }
    auto* label = new EditBoxText();
    // The empty Size means no wrapping and no fixed box, so the label's content width below is the
    // width of the text itself.
    if (!label->initWithTTF(shown, fontFile_, showPlaceholder ? placeholderFontSize_ : fontSize_, Size(),
                            TextHAlignment::LEFT, TextVAlignment::CENTER)) {
        delete label;
        return;
    }
    label->autorelease();
    const Color3B& color = showPlaceholder ? placeholderColor_ : fontColor_;
    label->setTextColor(Color4B{color.r, color.g, color.b, 255});
    label->setAnchorPoint(Vec2(0.0f, 0.5f));
    // Text wider than the box keeps its end, where the caret is, in view.
    const float room = contentSize_.width - 2 * kTextMargin - kCaretWidth;
    const float width = label->getContentSize().width;
    // In a box 200 wide the room is 200 - 16 - 2 = 182. Text 232 wide is moved left by 50 to x =
    // -42, so it ends at 190. A placeholder is not shifted and shows its beginning.
    label->setPosition(Vec2(kTextMargin - (showPlaceholder ? 0.0f : std::max(0.0f, width - room)),
                            contentSize_.height * 0.5f));
    label_ = label;
    addChild(label_);
    refreshCaret();
}

void EditBox::refreshCaret() {
    if (caret_ == nullptr) {
        return;
    }
    // With no typed text the caret stands at the margin, in front of any placeholder. For a label
    // at -42 that is 232 wide it stands at 191.
    const float textEnd = text_.empty() || label_ == nullptr
                              ? kTextMargin
                              : label_->getPositionX() + label_->getContentSize().width + 1.0f;
    const float height = fontSize_ * 1.2f;
    // The caret layer ignores its anchor for positioning, so its position is its lower-left
    // corner. Font size 20 gives a height of 24, and in a box 40 high that puts y at 8.
    caret_->setContentSize(Size(kCaretWidth, height));
    caret_->setColor(fontColor_);
    caret_->setPosition(Vec2(textEnd, (contentSize_.height - height) * 0.5f));
}

void EditBox::showCaret(bool editing) {
    if (caret_ == nullptr) {
        return;
    }
    // The old blink is stopped first; otherwise repeated calls would stack several, and a leftover
    // one could show a caret that was just hidden.
    caret_->stopAllActions();
    caret_->setVisible(editing);
    if (!editing) {
        return;
    }
    Node* caret = caret_;
    // Visibility flips every 0.5 seconds, so a full blink takes one second.
    auto* blink = Sequence::create(DelayTime::create(kCaretBlinkSeconds),
                                   CallFunc::create([caret] { caret->setVisible(!caret->isVisible()); }));
    caret_->runAction(RepeatForever::create(blink));
}

void EditBox::beginEditing() {
    if (editingBox == this) {
        return;
    }
    // The other box finishes completely, with its delegate told, before this one takes over the
    // pointer.
    if (editingBox != nullptr) {
        editingBox->endEditing();
    }
    // Set before the delegate is called, so isEditing is already true inside
    // editBoxEditingDidBegin.
    editingBox = this;
    showCaret(true);
    if (delegate_ != nullptr) {
        delegate_->editBoxEditingDidBegin(this);
    }
}

void EditBox::endEditing() {
    if (editingBox != this) {
        return;
    }
    // Cleared before the delegate is called, so a nested endEditing from the callback returns at
    // once.
    editingBox = nullptr;
    showCaret(false);
    if (delegate_ != nullptr) {
        delegate_->editBoxEditingDidEnd(this);
    }
}

bool EditBox::isEditing() const { return editingBox == this; }

EditBox* EditBox::getEditing() { return editingBox; }

void EditBox::insertText(const std::string& text) {
    // Invalid bytes become U+FFFD, so what is appended is whole UTF-8 characters that
    // deleteBackward can step over.
    std::string added = utf8::replace_invalid(text);
    if (inputMode_ == InputMode::SINGLE_LINE) {
        // Removing single bytes cannot cut a longer character, since all bytes of a multi-byte
        // UTF-8 sequence are 0x80 or above.
        added.erase(std::remove_if(added.begin(), added.end(), [](char c) { return c == '\n' || c == '\r'; }),
                    added.end());
    }
    // Input made only of line breaks ends up empty here and is not reported as a change.
    if (added.empty()) {
        return;
    }
    text_ += added;
    refreshLabel();
    if (delegate_ != nullptr) {
        delegate_->editBoxTextChanged(this, text_);
    }
}

void EditBox::deleteBackward() {
    if (text_.empty()) {
        return;
    }
    removeLastCharacter(text_);
    refreshLabel();
    if (delegate_ != nullptr) {
        delegate_->editBoxTextChanged(this, text_);
    }
}

void EditBox::pressReturn() {
    // The delegate may remove this box from the scene while it handles the key.
    const RefPtr<EditBox> keepAlive(this);
    if (delegate_ != nullptr) {
        delegate_->editBoxReturn(this);
    }
    // If the delegate took the box out of a running scene, onExit has already cleared the pointer
    // and this call does nothing.
    endEditing();
}

void EditBox::onEnter() {
    Node::onEnter();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void EditBox::onExit() {
    // Only the registration ends; listener_ keeps the object, so onEnter can add the same one
    // again.
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    if (editingBox == this) {
        editingBox = nullptr;
        showCaret(false);
    }
    Node::onExit();
}

}  // namespace engine
