#pragma once
// The question of the current section (picture riddle) or stage (word puzzle), shown
// whenever a section starts and from the header's question button.

#include <functional>

#include "engine/scene/Layer.h"
#include "game/content/StageManager.h"

namespace game {

class GameContext;
class QuestionLayer : public engine::LayerColor {
public:
    /// `first` is true on a fresh section start; it does not change the popup.
    static QuestionLayer* create(GameContext& context, const StageManager::StageData& stage,
                                 const StageManager::SectionData& section, bool first);
    explicit QuestionLayer(GameContext& context) : context_(context) {}
    /// Builds the popup; false when the colour layer cannot be initialised.
    using engine::LayerColor::init;
    bool init(const StageManager::StageData& stage, const StageManager::SectionData& section, bool first);

    /// Called, when assigned, as the close button is released.
    std::function<void()> onClose;

private:
    GameContext& context_;
};

}  // namespace game
