#pragma once
// The popup that shows an unlocked hint.

#include "engine/scene/Layer.h"
#include "game/content/StageManager.h"

namespace engine {
class Button;
class Label;
class Sprite;
}  // namespace engine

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

    engine::Sprite* getBackground() const { return background_; }
    engine::Label* getTitleLabel() const { return titleLabel_; }
    engine::Label* getHintLabel() const { return hintLabel_; }
    engine::Button* getCloseButton() const { return closeButton_; }

    /// The text shown for the stage's type: the section's hint, or the stage's for a word puzzle.
    static std::string hintText(const StageManager::SectionData& section, const StageManager::StageData& stage);

private:
    engine::Sprite* background_ = nullptr;
    engine::Label* titleLabel_ = nullptr;
    engine::Label* hintLabel_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    GameContext& context_;
};

}  // namespace game
