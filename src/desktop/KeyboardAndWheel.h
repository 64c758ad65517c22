#pragma once
// How the keyboard and the wheel reach the game, the same in a window, headless and in the
// page: a press goes to the host's modal first, then to the box being edited, then to the
// game's screens and popups; the wheel zooms the illustration or scrolls the list under it.

#include <string>

#include "engine/core/Types.h"

namespace engine {
class Node;
class ScrollView;
}  // namespace engine

namespace host {
class DesktopHost;
}

namespace desktop {

class KeyboardAndWheel {
public:
    KeyboardAndWheel() = delete;

    /// A key as a script names it: SDL's names ("Escape", "Return", "Tab", "Left", "F11"),
    /// "Enter", single letters, any of them after "ctrl+", "shift+" or "alt+". False for a
    /// name no key has.
    [[nodiscard]] static bool parseKeyName(const std::string& name, int& sym, unsigned& modifiers);
    /// One press of a key (SDL's key code and modifiers), below what the window itself takes
    /// (quitting, full screen): the host's modals, the box being edited, the game.
    static void press(host::DesktopHost& host, int sym, unsigned modifiers, bool repeat);
    /// One turn of the wheel over a design point: the illustration under it zooms, a list
    /// under it scrolls (turned away from the player, the top of the list comes into view).
    static void turn(const engine::Vec2& point, float wheelY);
    /// The front-most visible scroll view under a design point.
    static engine::ScrollView* scrollViewAt(engine::Node* root, const engine::Vec2& point);

private:
    /// What the box being edited does with the key; false when it is not the box's.
    static bool editKey(int sym, unsigned modifiers);
};

}  // namespace desktop
