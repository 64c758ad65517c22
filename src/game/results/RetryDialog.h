#pragma once
// What the retry popup's dialogs share: a shade over the popup that takes every touch, a
// panel picture in its middle, and buttons whose callbacks may remove the dialog while they
// run.

#include <functional>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

namespace game {

class GameContext;

class RetryDialog : public engine::LayerColor {
public:
    using engine::LayerColor::init;

protected:
    explicit RetryDialog(GameContext& context) : context_(context) {}

    /// Shades `size` and takes every touch below it; false when the colour layer cannot be built.
    bool initShade(const engine::Size& size);
    /// The panel `picture`, its centre `lift` points above the shade's.
    engine::Sprite* addPanel(const std::string& picture, float lift = 0.0f);
    /// Runs `callback` (logged as `what`) and keeps the dialog, which holds the callback,
    /// alive until it has returned: the opener may remove the dialog from inside it.
    void report(const std::function<void()>& callback, const char* what);

    GameContext& context_;
};

}  // namespace game
