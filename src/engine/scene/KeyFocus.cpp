/*
 * Lets the keyboard work the buttons under an owner node, and draws a frame around the focused
 * one. Once attached as a child of its owner, the node listens for keys while it is in the scene
 * and turns each into a back press, a default press or a focus move. Each move gathers the owner's
 * pressable buttons afresh and puts them in reading order. The remembered button is checked again
 * whenever it is used, so one that was disabled or scrolled away neither acts nor shows a frame.
 */
#include "engine/scene/KeyFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/event/EventDispatcher.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Button.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// A dark ring with a white one inside reads on any picture, and like no ad box's outline.
constexpr Color4B kFrameOuterColor{30, 30, 30, 255};
constexpr Color4B kFrameInnerColor{255, 255, 255, 255};
constexpr float kFrameOuterThickness = 4.0f;
constexpr float kFrameInnerThickness = 3.0f;
// The two ring thicknesses together, 4 + 3; draw derives the inner ring's margin from it, so
// change the three values together.
constexpr float kFrameMargin = 7.0f;
// Buttons whose centres are this close in height read as one row.
constexpr float kRowTolerance = 12.0f;

// Looking at direct children is enough, because attach adds the focus directly to its owner.
bool hasOwnKeyFocus(const Node* node) {
    return std::any_of(node->getChildren().begin(), node->getChildren().end(),
                       [](const Node* child) { return dynamic_cast<const KeyFocus*>(child) != nullptr; });
}

/// Whether a shown part of the node has a key focus of its own (a dialog over a popup).
bool holdsShownKeyFocus(const Node* node, const KeyFocus* except) {
    for (const Node* child : node->getChildren()) {
        // A hidden child is skipped with everything under it, so a closed but still attached
        // dialog does not count.
        if (!child->isVisible()) continue;
        const auto* focus = dynamic_cast<const KeyFocus*>(child);
        if (focus != nullptr && focus != except) return true;
        if (holdsShownKeyFocus(child, except)) return true;
    }
    return false;
}

Vec2 centreOf(const Rect& box) { return box.origin + Vec2(box.size.width / 2, box.size.height / 2); }

/// Whether the button's middle is shown: a list scrolled past it hides it from the keys as
/// from a finger.
bool shownThroughClipping(const Button* button) {
    const Vec2 middle = centreOf(button->getWorldBoundingBox());
    // Every clipping ancestor must contain the middle. With a list whose top is at 100, a button
    // from 90 to 130 has its middle at 110 and is left out.
    for (const Node* node = button->getParent(); node != nullptr; node = node->getParent()) {
        if (node->clipsChildren() && !node->getWorldBoundingBox().containsPoint(middle)) return false;
    }
    return true;
}

void collectButtons(Node* node, std::vector<Button*>& out) {
    for (Node* child : node->getChildren()) {
        // Skips the whole subtree of a child with its own key focus, whose buttons belong to that
        // focus. The starting node is not tested, which matters because the owner itself holds
        // one.
        if (!child->isVisible() || hasOwnKeyFocus(child)) continue;
        auto* button = dynamic_cast<Button*>(child);
        if (button != nullptr && button->hasTouchEventListener() && button->canBePressed() &&
            shownThroughClipping(button)) {
            out.push_back(button);
        }
        collectButtons(child, out);
    }
}

bool readsBefore(const Button* a, const Button* b) {
    const Vec2 ca = centreOf(a->getWorldBoundingBox());
    const Vec2 cb = centreOf(b->getWorldBoundingBox());
    // World y grows upwards, so the larger y comes first. Centres at 500 and 495 differ by only 5,
    // within the tolerance, and are compared by x instead.
    if (std::abs(ca.y - cb.y) > kRowTolerance) return ca.y > cb.y;
    return ca.x < cb.x;
}

}  // namespace

KeyFocus* KeyFocus::attach(Node* owner, bool modal) {
    if (owner == nullptr) return nullptr;
    auto* focus = createNode<KeyFocus>();
    if (focus == nullptr) return nullptr;
    focus->modal_ = modal;
    // Anchored at its lower-left corner, so moveFocus can use the button box's origin as the
    // position.
    focus->setAnchorPoint(Vec2());
    // Above what the owner shows now; what is added later (a dialog over a popup) covers it.
    int top = 0;
    for (const Node* child : owner->getChildren()) top = std::max(top, child->getLocalZOrder());
    owner->addChild(focus, top);
    return focus;
}

KeyFocus::~KeyFocus() = default;

void KeyFocus::setBackButton(Button* button) { back_ = button; }

void KeyFocus::setDefaultButton(Button* button) { setDefaultButtons({button}); }

void KeyFocus::setDefaultButtons(const std::vector<Button*>& buttons) {
    defaults_.clear();
    for (Button* button : buttons) {
        // Null buttons are dropped here because defaultButton uses the entries unchecked. Passing
        // only null therefore leaves no default.
        if (button != nullptr) defaults_.emplace_back(button);
    }
}

// The first listed button that can be pressed right now, so a later one steps in while an earlier
// one is disabled.
Button* KeyFocus::defaultButton() const {
    for (const auto& button : defaults_) {
        if (button->canBePressed()) return button.get();
    }
    return nullptr;
}

void KeyFocus::onEnter() {
    Node::onEnter();
    // A new listener is made on each entry and dropped in onExit, which needs the pointer to
    // unregister it before clearing it.
    listener_ = EventListenerKeyboard::create();
    listener_->onKeyPressed = [this](const KeyPress& press) { return handleKey(press); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void KeyFocus::onExit() {
    Director::getInstance()->getEventDispatcher()->removeEventListener(listener_.get());
    listener_ = nullptr;
    Node::onExit();
}

bool KeyFocus::handleKey(const KeyPress& press) {
    bool handled = false;
    switch (press.code) {
        case KeyCode::ESCAPE:
            // A held key repeats: one press closes one thing, not the popups under it too.
            handled = !press.repeat && pressBack();
            break;
        case KeyCode::ENTER:
        case KeyCode::SPACE:
            handled = !press.repeat && pressDefault();
            break;
        case KeyCode::TAB:
            handled = moveFocus(press.shift ? -1 : 1);
            break;
        case KeyCode::RIGHT:
        case KeyCode::DOWN:
            handled = moveFocus(1);
            break;
        case KeyCode::LEFT:
        case KeyCode::UP:
            handled = moveFocus(-1);
            break;
    }
    // A modal focus claims every key, even one that did nothing here; otherwise an unused key is
    // reported as unhandled.
    return handled || modal_;
}

bool KeyFocus::pressBack() {
    // A back button that is missing or refuses the press leaves the key to the back action.
    if (back_ && back_->press()) return true;
    if (!backAction_) return false;
    const auto action = backAction_;  // a copy: the action may remove the owner
    action();
    return true;
}

bool KeyFocus::pressDefault() {
    // A focused button decides the result alone: if its press fails, the default is not tried.
    if (Button* focused = getFocusedButton()) return focused->press();
    Button* fallback = defaultButton();
    return fallback != nullptr && fallback->press();
}

bool KeyFocus::moveFocus(int step) {
    const std::vector<Button*> buttons = pressableButtons();
    if (buttons.empty()) return false;
    // getFocusedButton gives null for a button that can no longer be used; the search then finds
    // nothing and the move starts afresh.
    const auto current = std::find(buttons.begin(), buttons.end(), getFocusedButton());
    size_t next = 0;
    if (current != buttons.end()) {
        const auto count = static_cast<long>(buttons.size());
        // Adding count keeps the dividend from going negative. With three buttons, stepping back
        // from index 0 gives (0 - 1 + 3) % 3 = 2, and stepping on from 2 gives 0.
        next = static_cast<size_t>(((current - buttons.begin()) + step + count) % count);
    } else if (step < 0) {
        // Going backwards with nothing focused starts at the last button and ignores the default.
        next = buttons.size() - 1;
    } else if (Button* fallback = defaultButton()) {
        // The first move shows the focus on the default button, where Enter would act.
        const auto found = std::find(buttons.begin(), buttons.end(), fallback);
        if (found != buttons.end()) next = static_cast<size_t>(found - buttons.begin());
    }
    focused_ = buttons[next];
    const Rect box = focused_->getWorldBoundingBox();
    if (getParent() != nullptr) {
        setPosition(getParent()->convertToNodeSpace(box.origin));
        // Converting both corners gives the size in the owner's own units: under an owner scaled
        // by 2, a button 200 wide in the world gives a width of 100.
        const Vec2 far = getParent()->convertToNodeSpace(box.origin + Vec2(box.size.width, box.size.height));
        setContentSize(Size(far.x - getPosition().x, far.y - getPosition().y));
    }
    return true;
}

std::vector<Button*> KeyFocus::pressableButtons() const {
    std::vector<Button*> buttons;
    // The pointers are gathered again for each move, so buttons added or removed since the last
    // one are accounted for.
    if (getParent() != nullptr) collectButtons(getParent(), buttons);
    std::stable_sort(buttons.begin(), buttons.end(), readsBefore);
    return buttons;
}

Button* KeyFocus::getFocusedButton() const {
    // focused_ is kept when a check fails, so the focus returns if the button becomes usable
    // again.
    return focused_ && focused_->canBePressed() && shownThroughClipping(focused_.get()) ? focused_.get() : nullptr;
}

std::string KeyFocus::getDescriptionImage() const {
    const Button* focused = getFocusedButton();
    return focused != nullptr ? focused->getNormalImage() : std::string();
}

bool KeyFocus::isShown() const {
    // A dialog over the owner takes the keys, and the frame goes with them.
    return getFocusedButton() != nullptr && getParent() != nullptr && !holdsShownKeyFocus(getParent(), this);
}

// Draws in world coordinates from the button's current box, so the node's own transform is ignored
// and the frame follows a moving button.
void KeyFocus::draw(RenderContext& context, const Transform&, uint8_t opacity) {
    if (!isShown()) return;
    const Button* focused = getFocusedButton();
    const Rect box = focused->getWorldBoundingBox();
    auto ring = [&](float margin, const Color4B& color, float thickness) {
        const Rect frame(box.getMinX() - margin, box.getMinY() - margin, box.size.width + 2 * margin,
                         box.size.height + 2 * margin);
        // The node's opacity replaces the colour's alpha, so both rings fade with it.
        context.drawRectOutline(frame, Color4B{color.r, color.g, color.b, opacity}, thickness);
    };
    ring(kFrameMargin, kFrameOuterColor, kFrameOuterThickness);
    // Starts where the outer ring's thickness is used up, at 7 - 4 = 3. For a button of 100 by 40
    // the outer frame is 114 by 54 and the inner one 106 by 46.
    ring(kFrameMargin - kFrameOuterThickness, kFrameInnerColor, kFrameInnerThickness);
}

}  // namespace engine
