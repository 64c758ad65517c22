#pragma once
// The retry popup's wrong-keyword dialog: the message and a close button, over a shade that
// takes every touch, above the keyword dialog whose text can then be corrected.

#include <functional>

#include "engine/scene/Layer.h"

namespace game {

class GameContext;

class FailedDialogLayer : public engine::LayerColor {
public:
    using engine::LayerColor::init;
    /// An autoreleased dialog covering `size`, or nullptr when it cannot be built.
    static FailedDialogLayer* create(GameContext& context, const engine::Size& size);
    explicit FailedDialogLayer(GameContext& context) : context_(context) {}
    bool init(const engine::Size& size);

    /// Close released.
    std::function<void()> onClose;

private:
    void report(const std::function<void()>& callback, const char* what);
    GameContext& context_;
};

}  // namespace game
