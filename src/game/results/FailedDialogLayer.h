#pragma once
// The retry popup's wrong-keyword dialog: the message and a close button, over a shade that
// takes every touch, above the keyword dialog whose text can then be corrected.

#include <functional>

#include "game/results/RetryDialog.h"

namespace game {

class FailedDialogLayer : public RetryDialog {
public:
    using RetryDialog::init;
    /// An autoreleased dialog covering `size`, or nullptr when it cannot be built.
    static FailedDialogLayer* create(GameContext& context, const engine::Size& size);
    explicit FailedDialogLayer(GameContext& context) : RetryDialog(context) {}
    bool init(const engine::Size& size);

    /// Close released.
    std::function<void()> onClose;
};

}  // namespace game
