#pragma once
// The hint offer: asks whether the player wants this section's hint, in the upper half of the
// screen, leaving the lower half to the rectangle ad the scene shows with it.

#include <functional>

#include "engine/scene/Layer.h"

namespace game {

class GameContext;
class HintDialogLayer : public engine::LayerColor {
public:
    /// An autoreleased dialog for the stage, or nullptr when it cannot be built.
    static HintDialogLayer* create(GameContext& context, int stageId);
    explicit HintDialogLayer(GameContext& context) : context_(context) {}
    /// Builds the dialog; false only when the colour layer cannot be initialised.
    using engine::LayerColor::init;
    bool init(int stageId);

    /// See-hint released, before the dialog removes itself; the opener must assign it.
    std::function<void()> onSeeHint;
    /// Close released, before the dialog removes itself; optional.
    std::function<void()> onClose;

private:
    GameContext& context_;
};

}  // namespace game
