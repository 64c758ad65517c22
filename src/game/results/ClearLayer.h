#pragma once
// The popup that tells the player the answer was right.

#include "game/results/VerdictLayer.h"

namespace game {

class ClearLayer : public VerdictLayer {
public:
    /// An autoreleased popup, or nullptr when it cannot be built.
    static ClearLayer* create(GameContext& context);
    bool init() override;

protected:
    using VerdictLayer::VerdictLayer;
};

}  // namespace game
