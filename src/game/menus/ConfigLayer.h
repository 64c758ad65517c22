#pragma once
// The settings popup of the play scenes: sound switch, share, review and close.

#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class Button;
}  // namespace engine

namespace game {

class GameContext;
class ConfigLayer : public engine::LayerColor {
public:
    static ConfigLayer* create(GameContext& context);
    explicit ConfigLayer(GameContext& context) : context_(context) {}
    /// Builds the popup; false when the colour layer cannot be initialised.
    bool init() override;

    /// Share button released; the opener must assign it.
    std::function<void()> onShare;
    /// Close button released, just before the popup removes itself; optional.
    std::function<void()> onClose;

    /// The sound button's image for the given setting.
    std::string soundImage(bool soundOn) const;

private:
    void toggleSound();

    engine::Button* soundButton_ = nullptr;
    GameContext& context_;
};

}  // namespace game
