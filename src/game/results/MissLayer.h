#pragma once
// The popup that tells the player the answer was wrong.

#include "game/results/VerdictLayer.h"

namespace game {

class MissLayer : public VerdictLayer {
public:
    /// An autoreleased popup, or nullptr when it cannot be built.
    static MissLayer* create(GameContext& context);
    bool init() override;

protected:
    using VerdictLayer::VerdictLayer;
};

}  // namespace game
