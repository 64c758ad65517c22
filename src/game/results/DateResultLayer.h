#pragma once
// The date scene's popup after each answer: the grade of the chosen answer with the character.

#include <functional>

#include "engine/scene/Layer.h"
#include "game/content/StageManager.h"

namespace game {

class GameContext;

class DateResultLayer : public engine::Layer {
public:
    using engine::Layer::init;
    /// An autoreleased popup for the grade, showing the stage's character; nullptr on failure.
    static DateResultLayer* create(GameContext& context, StageManager::kScore grade,
                                   StageManager::StageData stage);
    explicit DateResultLayer(GameContext& context) : context_(context) {}
    bool init(StageManager::kScore grade, const StageManager::StageData& stage);

    /// Next released, after rectangle place 3 is hidden; the popup then removes itself.
    std::function<void()> onNext;

private:
    GameContext& context_;
};

}  // namespace game
