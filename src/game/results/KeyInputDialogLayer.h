#pragma once
// The retry popup's keyword dialog: a frame to type the keyword published on the app's LINE
// account, a done button, a link to the LINE dialog and a close button, over a shade that
// takes every touch. What its buttons do is the retry popup's.

#include <functional>

#include "game/results/RetryDialog.h"

namespace engine {
class EditBox;
class EditBoxDelegate;
class Label;
class Sprite;
}  // namespace engine

namespace game {

class KeyInputDialogLayer : public RetryDialog {
public:
    using RetryDialog::init;
    /// An autoreleased dialog covering `size`, whose edit box reports to `delegate`; nullptr
    /// when it cannot be built.
    static KeyInputDialogLayer* create(GameContext& context, const engine::Size& size,
                                       engine::EditBoxDelegate* delegate);
    explicit KeyInputDialogLayer(GameContext& context) : RetryDialog(context) {}
    bool init(const engine::Size& size, engine::EditBoxDelegate* delegate);

    /// Editing began: the box sits 20 points above the frame's centre, the placeholder hides.
    void editingBegan(engine::EditBox* editBox);
    /// Editing ended: typed text moves the box onto the frame's centre; without text the
    /// placeholder shows again and the box stays where it is.
    void editingEnded(engine::EditBox* editBox, bool hasText);

    /// Close released.
    std::function<void()> onClose;
    /// The keyword-help link released.
    std::function<void()> onHelp;
    /// Done released (silently).
    std::function<void()> onDone;

private:
    engine::Label* placeholderLabel_ = nullptr;
    engine::Sprite* inputFrame_ = nullptr;
};

}  // namespace game
