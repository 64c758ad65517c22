#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/event/EventListener.h"
#include "engine/scene/Node.h"

namespace engine {

class Button;

/// The keyboard's way into a screen or a popup, its owner. Escape presses the owner's back
/// button (or runs its back action), Enter and Space press the focused button or else the
/// default one, Tab and the arrows move a focus over the owner's buttons in reading order,
/// drawn as a frame around the focused one. A press goes through Button::press, so it does
/// what a tap on the button does. Buttons of a part of the owner that has a key focus of its
/// own (a dialog over a popup) belong to that part. A modal key focus (a popup's) handles
/// every key, so the screen below never sees one while it is shown.
class KeyFocus : public Node {
public:
    /// Creates the key focus and adds it to the owner, above the owner's other children.
    static KeyFocus* attach(Node* owner, bool modal);
    ~KeyFocus() override;

    /// The button Escape presses (nullptr: none).
    void setBackButton(Button* button);
    /// What Escape does when there is no back button to press.
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }
    /// The button Enter and Space press while no button has the focus.
    void setDefaultButton(Button* button);
    /// The same for buttons shown in turn in one place: the first that can be pressed is it.
    void setDefaultButtons(const std::vector<Button*>& buttons);

    /// Handles one key press; false when the key means nothing here and the owner is not modal.
    bool handleKey(const KeyPress& press);
    /// The button with the focus, or nullptr while the focus is not shown.
    Button* getFocusedButton() const;
    /// The owner's buttons that a key can reach now, in reading order.
    std::vector<Button*> pressableButtons() const;

    void onEnter() override;
    void onExit() override;
    void draw(RenderContext& context, const Transform& worldTransform, uint8_t opacity) override;
    /// Whether the focus frame is drawn: a button has the focus, and no dialog over the owner
    /// has taken the keys.
    bool isShown() const;
    /// Dumped only while the focus is shown: its box is the focused button's.
    bool isDumped() const override { return isShown(); }
    std::string getDescriptionImage() const override;

private:
    KeyFocus() = default;
    template <class T, class... Args>
    friend T* createNode(Args&&... args);

    bool pressBack();
    bool pressDefault();
    bool moveFocus(int step);
    Button* defaultButton() const;

    bool modal_ = false;
    RefPtr<Button> back_;
    std::vector<RefPtr<Button>> defaults_;
    RefPtr<Button> focused_;
    std::function<void()> backAction_;
    RefPtr<EventListenerKeyboard> listener_;
};

}  // namespace engine
