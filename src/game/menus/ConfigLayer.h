#pragma once
// The settings popup of the play scenes: sound switch, share, review and close.

#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class Button;
class Sprite;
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

    engine::Sprite* getPanel() const { return panel_; }
    engine::Button* getSoundButton() const { return soundButton_; }
    engine::Button* getShareButton() const { return shareButton_; }
    engine::Button* getReviewButton() const { return reviewButton_; }
    engine::Button* getCloseButton() const { return closeButton_; }

    /// The sound button's image for the given setting.
    std::string soundImage(bool soundOn) const;

private:
    void toggleSound();

    engine::Sprite* panel_ = nullptr;
    engine::Button* soundButton_ = nullptr;
    engine::Button* shareButton_ = nullptr;
    engine::Button* reviewButton_ = nullptr;
    engine::Button* closeButton_ = nullptr;
    GameContext& context_;
};

}  // namespace game
