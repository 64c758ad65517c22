/*
 * Turns taps, typed text and editing keys into a string, a caret and a selection, and shows them
 * as child nodes of the box. The state is text_ with two byte offsets into it, plus a composition
 * that is displayed but kept apart from the text. Editing methods change that state first, then
 * refreshLabel rebuilds the label and refreshCaret places the caret, the selection and the
 * underline; pure caret moves need only the second. A file-wide pointer names the box being
 * edited, so starting one box ends another. Touches arrive only between onEnter and onExit, while
 * the listener is registered.
 */
#include "engine/scene/EditBox.h"

#include <utf8.h>

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/platform/FontCache.h"
#include "engine/platform/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {

// The one box that receives typed text; cleared when it stops editing or leaves the scene.
EditBox* editingBox = nullptr;

// Left free before the text and also, in refreshCaret, after the caret when a long text scrolls.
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

// Serves for the caret, the selection and the composition underline alike: plain rectangles that
// refreshCaret resizes and moves.
class EditBoxCaret : public LayerColor {
public:
    bool isDumped() const override { return false; }
};

constexpr float kCaretWidth = 2.0f;
constexpr float kCaretBlinkSeconds = 0.5f;
constexpr float kUnderlineHeight = 2.0f;
constexpr Color4B kSelectionColor{120, 170, 255, 150};

// Bytes after the first in a UTF-8 letter have the form 10xxxxxx: 0xA9 & 0xC0 gives 0x80, while
// the lead byte 0xC3 gives 0xC0.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

/// The offset of the letter before the one at `at` (UTF-8).
size_t previousLetter(const std::string& text, size_t at) {
    if (at == 0) return 0;
    // Steps back at least one byte, then on over continuation bytes to the lead byte. In "aé" (61
    // C3 A9), offset 3 goes to 2, which is a continuation byte, and stops at 1.
    do {
        --at;
    } while (at > 0 && isContinuationByte(text[at]));
    return at;
}

/// The offset of the letter after the one at `at` (UTF-8).
size_t nextLetter(const std::string& text, size_t at) {
    if (at >= text.size()) return text.size();
    // The mirror of previousLetter: in "aé", offset 1 passes the continuation byte at 2 and stops
    // at 3, the end of the text.
    do {
        ++at;
    } while (at < text.size() && isContinuationByte(text[at]));
    return at;
}

}  // namespace

EditBox::EditBox() = default;

// Clears the shared pointer so that getEditing does not return a destroyed box. The delegate is
// not called from here.
EditBox::~EditBox() {
    if (editingBox == this) {
        editingBox = nullptr;
    }
}

EditBox* EditBox::create(const Size& size, const std::string& backgroundImage) {
    auto* box = new EditBox();
    if (box->init(size, backgroundImage)) {
        box->autorelease();
        return box;
    }
    // A box that failed init was never autoreleased, so it is deleted directly.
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
        if (background->initWithFile(backgroundImage)) {
            background->autorelease();
            background->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
            const Size picture = background->getContentSize();
            if (picture.width > 0.0f && picture.height > 0.0f) {
                // Stretches the picture to the box on each axis separately; the check above keeps
                // an empty picture from causing a division by zero.
                background->setScale(size.width / picture.width, size.height / picture.height);
            }
            addChild(background, -1);
        } else {
            delete background;
        }
    }
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // Returning true claims the touch, and editing starts only in onTouchEnded if the finger is
    // still inside. Returning false leaves the touch to others, so the tap that ends editing can
    // also press a button.
    listener_->onTouchBegan = [this](Touch* touch, Event*) {
        if (isVisibleInTree() && contains(touch->getLocation())) {
            return true;
        }
        // A touch anywhere else closes the keyboard.
        endEditing();
        return false;
    };
    listener_->onTouchEnded = [this](Touch* touch, Event*) {
        if (contains(touch->getLocation())) {
            beginEditing();
        }
    };
    // Builds one hidden coloured rectangle as a child of the box. The size given here is
    // provisional, since refreshCaret sets the real one.
    auto part = [this](const Color4B& color, int z) -> Node* {
        auto* node = new EditBoxCaret();
        if (!node->initWithColor(color, kCaretWidth, fontSize_)) {
            delete node;
            return nullptr;
        }
        node->autorelease();
        node->setVisible(false);
        addChild(node, z);
        return node;
    };
    caretNode_ = part(Color4B::BLACK, 1);
    selectionNode_ = part(kSelectionColor, -1);
    compositionLine_ = part(Color4B::BLACK, 1);
    if (caretNode_ == nullptr || selectionNode_ == nullptr || compositionLine_ == nullptr) return false;
    // Comes after the three parts exist, because refreshCaret does nothing while caretNode_ is
    // null.
    refreshLabel();
    return true;
}

// Tests in the box's own space, where its area starts at the origin whatever its position or
// anchor in the scene.
bool EditBox::contains(const Vec2& worldPoint) const {
    return Rect(Vec2(), contentSize_).containsPoint(convertToNodeSpace(worldPoint));
}

// Replaces everything and puts the caret at the end. The delegate is not told, so it may call this
// from editBoxTextChanged without being called again. Invalid UTF-8 is replaced first because the
// measuring code decodes the text with functions that throw on bad bytes.
void EditBox::setText(const std::string& text) {
    text_ = utf8::replace_invalid(text);
    caret_ = text_.size();
    anchor_ = std::string::npos;
    composition_.clear();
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

// Discards the old label and builds a new one, so every change of text, font or colour goes
// through here. The label stays null when there is nothing to show or the font fails to load, and
// users of label_ must check for that.
void EditBox::refreshLabel() {
    if (label_ != nullptr) {
        removeChild(label_);
        label_ = nullptr;
    }
    const bool showPlaceholder = text_.empty() && composition_.empty();
    // The composition is spliced in at the caret: "abcd" with the caret at 2 and composition "X"
    // shows "abXcd", while text_ stays "abcd".
    const std::string shown = showPlaceholder ? placeholder_ : text_.substr(0, caret_) + composition_ + text_.substr(caret_);
    if (!shown.empty()) {
        auto* label = new EditBoxText();
        if (label->initWithTTF(shown, fontFile_, showPlaceholder ? placeholderFontSize_ : fontSize_, Size(),
                               TextHAlignment::LEFT, TextVAlignment::CENTER)) {
            label->autorelease();
            const Color3B& color = showPlaceholder ? placeholderColor_ : fontColor_;
            label->setTextColor(Color4B{color.r, color.g, color.b, 255});
            label->setAnchorPoint(Vec2(0.0f, 0.5f));
            label->setPosition(Vec2(kTextMargin, contentSize_.height * 0.5f));
            label_ = label;
            addChild(label_);
        } else {
            delete label;
        }
    }
    refreshCaret();
}

// Adds up glyph advances for the first bytes of the text. The count must end on a letter boundary,
// since utf8::next throws on a letter cut short. Without a font the width is 0.
float EditBox::advanceOf(const std::string& text, size_t bytes) const {
    Font* font = FontCache::getInstance()->getFont(fontFile_, fontSize_);
    if (font == nullptr) return 0.0f;
    float width = 0.0f;
    const std::string prefix = text.substr(0, bytes);
    for (auto it = prefix.begin(); it != prefix.end();) {
        width += static_cast<float>(font->getGlyph(utf8::next(it, prefix.end())).advance);
    }
    return width;
}

void EditBox::refreshCaret() {
    if (caretNode_ == nullptr) {
        return;
    }
    // Measured by the letters' advances, as the label lays them out: the caret stands where
    // the next letter goes from the very first one.
    const std::string shown = text_.substr(0, caret_) + composition_ + text_.substr(caret_);
    // The caret stands after the composition, not before it, so its bytes count too.
    const float caretAt = advanceOf(shown, caret_ + composition_.size());
    // A text wider than the box scrolls so that the caret stays in view.
    const float room = contentSize_.width - 2 * kTextMargin - kCaretWidth;
    // In a box 200 wide the room is 200 - 16 - 2 = 182. A caret at 250 gives a scroll of 68 and a
    // left of -60, so the caret is drawn at 190 and ends at 192, just before the right margin.
    const float scroll = std::max(0.0f, caretAt - room);
    const float left = kTextMargin - scroll;
    if (label_ != nullptr && !(text_.empty() && composition_.empty())) label_->setPositionX(left);

    // The caret is a little taller than the font and centred: size 20 gives 24, which in a box 40
    // high starts at 8.
    const float height = fontSize_ * 1.2f;
    const float bottom = (contentSize_.height - height) * 0.5f;
    caretNode_->setContentSize(Size(kCaretWidth, height));
    caretNode_->setColor(fontColor_);
    caretNode_->setPosition(Vec2(left + caretAt, bottom));

    selectionNode_->setVisible(hasSelection());
    if (hasSelection()) {
        // The anchor may lie on either side of the caret, so the smaller offset is the left edge.
        const float from = advanceOf(text_, std::min(anchor_, caret_));
        const float to = advanceOf(text_, std::max(anchor_, caret_));
        selectionNode_->setPosition(Vec2(left + from, bottom));
        selectionNode_->setContentSize(Size(to - from, height));
    }
    compositionLine_->setVisible(!composition_.empty());
    if (!composition_.empty()) {
        const float from = advanceOf(shown, caret_);
        compositionLine_->setColor(fontColor_);
        compositionLine_->setPosition(Vec2(left + from, bottom));
        compositionLine_->setContentSize(Size(caretAt - from, kUnderlineHeight));
    }
}

void EditBox::showCaret(bool editing) {
    if (caretNode_ == nullptr) {
        return;
    }
    // Removes the running blink first; otherwise a second one would toggle the caret as well.
    caretNode_->stopAllActions();
    caretNode_->setVisible(editing);
    if (!editing) {
        return;
    }
    Node* caret = caretNode_;
    auto* blink = Sequence::create(DelayTime::create(kCaretBlinkSeconds),
                                   CallFunc::create([caret] { caret->setVisible(!caret->isVisible()); }));
    caretNode_->runAction(RepeatForever::create(blink));
}

void EditBox::beginEditing() {
    if (editingBox == this) {
        return;
    }
    // The other box finishes completely, its delegate call included, before this one takes over.
    if (editingBox != nullptr) {
        editingBox->endEditing();
    }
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
    // Cleared before the delegate is called, so isEditing is already false there and a nested
    // endEditing returns at once.
    editingBox = nullptr;
    showCaret(false);
    if (delegate_ != nullptr) {
        delegate_->editBoxEditingDidEnd(this);
    }
}

bool EditBox::isEditing() const { return editingBox == this; }

EditBox* EditBox::getEditing() { return editingBox; }

void EditBox::insertText(const std::string& text) {
    std::string added = utf8::replace_invalid(text);
    if (inputMode_ == InputMode::SINGLE_LINE) {
        // Removing single bytes cannot damage other letters, because all bytes of a multi-byte
        // UTF-8 letter are 0x80 or above.
        added.erase(std::remove_if(added.begin(), added.end(), [](char c) { return c == '\n' || c == '\r'; }),
                    added.end());
    }
    // Ends the composition even when nothing is left to insert; in that case the selection stays
    // and no change is reported.
    composition_.clear();
    if (added.empty()) {
        refreshLabel();
        return;
    }
    eraseSelection();
    text_.insert(caret_, added);
    // Advances by bytes, not letters: adding "é" at offset 2 moves the caret to 4.
    caret_ += added.size();
    reportChange();
}

bool EditBox::eraseSelection() {
    if (!hasSelection()) {
        // An anchor equal to the caret selects nothing but must still go. After selectAll on an
        // empty box both are 0; typing "ab" would move the caret to 2 and leave the new text
        // selected.
        anchor_ = std::string::npos;
        return false;
    }
    // With "abcdef", anchor 4 and caret 1, three bytes go from offset 1, leaving "aef" with the
    // caret at 1.
    const size_t from = std::min(anchor_, caret_);
    text_.erase(from, std::max(anchor_, caret_) - from);
    caret_ = from;
    anchor_ = std::string::npos;
    return true;
}

// The label is refreshed first, so the delegate finds the box already showing the new text.
void EditBox::reportChange() {
    refreshLabel();
    if (delegate_ != nullptr) {
        delegate_->editBoxTextChanged(this, text_);
    }
}

void EditBox::deleteBackward() {
    if (!eraseSelection()) {
        // At the start of the text there is nothing to remove, and the delegate hears of no
        // change.
        if (caret_ == 0) return;
        const size_t from = previousLetter(text_, caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
    }
    reportChange();
}

void EditBox::deleteForward() {
    if (!eraseSelection()) {
        if (caret_ >= text_.size()) return;
        text_.erase(caret_, nextLetter(text_, caret_) - caret_);
    }
    reportChange();
}

void EditBox::moveCaretLeft() {
    // Must run before the anchor is cleared, since the selection's edge is computed from it.
    caret_ = hasSelection() ? std::min(anchor_, caret_) : previousLetter(text_, caret_);
    anchor_ = std::string::npos;
    refreshCaret();
}

void EditBox::moveCaretRight() {
    caret_ = hasSelection() ? std::max(anchor_, caret_) : nextLetter(text_, caret_);
    anchor_ = std::string::npos;
    refreshCaret();
}

void EditBox::moveCaretToStart() {
    caret_ = 0;
    anchor_ = std::string::npos;
    refreshCaret();
}

void EditBox::moveCaretToEnd() {
    caret_ = text_.size();
    anchor_ = std::string::npos;
    refreshCaret();
}

void EditBox::selectAll() {
    anchor_ = 0;
    caret_ = text_.size();
    refreshCaret();
}

void EditBox::setComposition(const std::string& text) {
    composition_ = utf8::replace_invalid(text);
    // An empty composition leaves the selection alone; a non-empty one takes its place.
    if (!composition_.empty()) eraseSelection();
    refreshLabel();
}

int EditBox::getCaretIndex() const {
    // Converts the byte offset to a letter count: in "aé" a caret at byte 3 gives 2.
    return static_cast<int>(utf8::distance(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(caret_)));
}

std::string EditBox::getSelectedText() const {
    if (!hasSelection()) return {};
    const size_t from = std::min(anchor_, caret_);
    return text_.substr(from, std::max(anchor_, caret_) - from);
}

void EditBox::pressReturn() {
    // The delegate may remove this box from the scene while it handles the key.
    const RefPtr<EditBox> keepAlive(this);
    if (delegate_ != nullptr) {
        delegate_->editBoxReturn(this);
    }
    // Does nothing if the delegate removed the box from the scene, because onExit has then cleared
    // editingBox.
    endEditing();
}

void EditBox::onEnter() {
    Node::onEnter();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void EditBox::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    if (editingBox == this) {
        editingBox = nullptr;
        showCaret(false);
    }
    Node::onExit();
}

}  // namespace engine
