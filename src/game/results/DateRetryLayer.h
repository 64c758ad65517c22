#pragma once
// The date scene's popup after a failed date: start again or back to the list. Its picture
// follows the character's gender; touches outside its buttons reach the scene below.

#include <functional>

#include "engine/scene/Layer.h"
#include "game/content/StageManager.h"

namespace game {

class GameContext;

class DateRetryLayer : public engine::Layer {
public:
    using engine::Layer::init;
    /// An autoreleased popup for the gender's picture, or nullptr on failure.
    static DateRetryLayer* create(GameContext& context, StageManager::kGender gender);
    explicit DateRetryLayer(GameContext& context) : context_(context) {}
    bool init(StageManager::kGender gender);

    /// Again released; the popup then removes itself.
    std::function<void()> onAgain;
    /// List released; the popup stays (the opener leaves the scene).
    std::function<void()> onList;

private:
    GameContext& context_;
};

}  // namespace game
