#pragma once
// The trap ad popup: an opaque screen with the trap rectangle ad and a close button.

#include "engine/scene/Layer.h"

namespace game {

class GameContext;

class TrapAd : public engine::LayerColor {
public:
    static TrapAd* create(GameContext& context);
    explicit TrapAd(GameContext& context) : context_(context) {}
    /// Builds the popup and asks the host to show the trap rectangle; false when the colour
    /// layer cannot be initialised.
    bool init() override;

    /// The position argument given to the host: (380 + 30 k) design points, k drawn from
    /// -2..3 with the engine's random generator, converted to device pixels.
    static float drawAdPosition();

private:
    void close();

    GameContext& context_;
};

}  // namespace game
