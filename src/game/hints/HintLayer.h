#pragma once
// The popup that shows an unlocked hint.

#include "engine/scene/Layer.h"
#include "game/content/StageManager.h"

namespace game {

class GameContext;
class HintLayer : public engine::LayerColor {
public:
    /// The hint of `section` for a picture riddle, the stage's hint for a word puzzle.
    static HintLayer* create(GameContext& context, const StageManager::SectionData& section, int stageId);
    explicit HintLayer(GameContext& context) : context_(context) {}
    /// Builds the popup; false when the colour layer cannot be initialised.
    using engine::LayerColor::init;
    bool init(const StageManager::SectionData& section, int stageId);

    /// The text shown for the stage's type: the section's hint, or the stage's for a word puzzle.
    static std::string hintText(const StageManager::SectionData& section, const StageManager::StageData& stage);

private:
    GameContext& context_;
};

}  // namespace game
