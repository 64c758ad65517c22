#pragma once
// The shape shared by the clear and miss popups: a verdict sound when built, one picture
// with one close button, and every touch below blocked until the player closes it.

#include <functional>
#include <string>

#include "engine/scene/Layer.h"
#include "game/sound/SoundManager.h"

namespace game {

class GameContext;

class VerdictLayer : public engine::Layer {
public:
    /// Called when the player releases the close button, while the popup is still attached;
    /// the popup removes itself right after.
    std::function<void()> onClose;

protected:
    explicit VerdictLayer(GameContext& context) : context_(context) {}
    /// Builds the popup with its verdict sound and its two images (names before localisation).
    bool initWithVerdict(SoundManager::SeType sound, const std::string& background, const std::string& closeButton);

    GameContext& context_;

private:
    void close();
};

}  // namespace game
