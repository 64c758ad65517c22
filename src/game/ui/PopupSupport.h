#pragma once
// Building blocks every result popup is made of: screen-filling layout, a guard that keeps
// touches from reaching the scene below, localised pictures and tap-on-release buttons.

#include <functional>
#include <string>

#include "engine/core/Types.h"

namespace engine {
class Button;
class KeyFocus;
class Layer;
class Node;
class Sprite;
}  // namespace engine

namespace game {

class GameContext;

class PopupSupport {
public:
    PopupSupport() = delete;

    /// Gives the layer the visible size and makes its anchor count, so that an opener placing
    /// it at half its own size centres it.
    static void fillScreen(engine::Layer* layer);
    /// Registers a swallowing listener on the node that claims every touch, so nothing
    /// under it in the scene graph receives touches while it is shown.
    static void blockTouchesBelow(engine::Node* node);
    /// A sprite of the localised image. When the picture is missing the popup still works:
    /// the result is an empty sprite of size zero, and the miss is logged.
    static engine::Sprite* createSprite(GameContext& context, const std::string& image);
    /// A button of the localised image whose action runs when a touch ends on it. A tapping
    /// button plays the tap effect first; a silent one does not.
    enum class Sound { Tap, Silent };
    static engine::Button* createButton(GameContext& context, const std::string& image,
                                        std::function<void()> action, Sound sound = Sound::Tap);
    /// Lets the keyboard reach the popup, added last when it is built: Escape presses `back`
    /// (its close or cancel), Enter and Space press `defaultButton` or the button Tab and the
    /// arrows moved the focus to; no key reaches the screen below while the popup is shown.
    /// Either button may be nullptr.
    static engine::KeyFocus* declareKeys(engine::Node* popup, engine::Button* back, engine::Button* defaultButton);
    /// The same for a screen, whose keys go nowhere else when it does not use them.
    static engine::KeyFocus* declareScreenKeys(engine::Node* screen, engine::Button* back,
                                               engine::Button* defaultButton);
    /// Runs the callback when the opener assigned one (an unassigned one is logged).
    static void notify(const std::function<void()>& callback, const char* what);
};

}  // namespace game
