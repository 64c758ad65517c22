#pragma once
// The retry popup's LINE dialog: the way to the app's LINE account, where the keyword is
// published, with the app's name to copy for the search, over a shade that takes every touch.

#include <functional>

#include "game/results/RetryDialog.h"

namespace game {

class LineDialogLayer : public RetryDialog {
public:
    using RetryDialog::init;
    /// An autoreleased dialog covering `size`, or nullptr when it cannot be built.
    static LineDialogLayer* create(GameContext& context, const engine::Size& size);
    explicit LineDialogLayer(GameContext& context) : RetryDialog(context) {}
    bool init(const engine::Size& size);

    /// Close released.
    std::function<void()> onClose;
    /// One of the two add-friend buttons released; the dialog stays.
    std::function<void()> onOpenLine;

private:
    /// The speech bubble and the copy button put the app's name on the clipboard, silently.
    void copyAppName();
};

}  // namespace game
