/*
 * Turns SDL key codes and wheel movement into calls on the engine. parseKeyName makes a key code
 * and modifier mask from text, in the form press expects. press translates the code separately for
 * the host and for the game, since the two read some keys differently, and stops at the first
 * taker. turn finds its target through scrollViewAt and changes that view directly, without the
 * event dispatcher. Nothing is kept between calls: the edited box and the running scene are looked
 * up anew.
 */
#include "desktop/KeyboardAndWheel.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>

#include "engine/core/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "host/DesktopHost.h"

namespace desktop {

namespace {

// Zooming out divides by the same factor, so one notch in and one notch out cancel unless the view
// limits the zoom.
constexpr float kWheelZoomStep = 1.1f;
// How far one notch of the wheel scrolls a list, in design points.
constexpr float kWheelScrollStep = 90.0f;

/// What a key means to the host's modals.
host::DesktopHost::Key hostKey(int sym) {
    switch (sym) {
        case SDLK_ESCAPE: return host::DesktopHost::Key::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        // Space confirms a host modal just as Return does, while gameKey keeps the two apart.
        case SDLK_SPACE: return host::DesktopHost::Key::Enter;
        case SDLK_y: return host::DesktopHost::Key::Yes;
        case SDLK_n: return host::DesktopHost::Key::No;
        default: return host::DesktopHost::Key::Other;
    }
}

/// What a key means to the game's screens and popups, if anything.
std::optional<engine::KeyCode> gameKey(int sym) {
    switch (sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return engine::KeyCode::ESCAPE;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return engine::KeyCode::ENTER;
        case SDLK_SPACE: return engine::KeyCode::SPACE;
        case SDLK_TAB: return engine::KeyCode::TAB;
        case SDLK_LEFT: return engine::KeyCode::LEFT;
        case SDLK_RIGHT: return engine::KeyCode::RIGHT;
        case SDLK_UP: return engine::KeyCode::UP;
        case SDLK_DOWN: return engine::KeyCode::DOWN;
        default: return std::nullopt;
    }
}

// SDL's codes for letters and digits are their lower-case ASCII values, so "Y" and "y" both give
// SDLK_y. SDL names the main key "Return", hence the extra case for "Enter". An unknown name comes
// back as SDLK_UNKNOWN, which parseKeyName reports as false.
SDL_Keycode keyFromName(const std::string& name) {
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        return static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(name[0])));
    }
    if (name == "Enter" || name == "enter") return SDLK_RETURN;
    return SDL_GetKeyFromName(name.c_str());
}

}  // namespace

bool KeyboardAndWheel::parseKeyName(const std::string& name, int& sym, unsigned& modifiers) {
    modifiers = 0;
    std::string rest = name;
    // Peels one modifier per pass: "ctrl+shift+a" leaves "shift+a", then "a". A plus at the very
    // end is not a separator, so "ctrl++" means ctrl with the plus key, and "+" alone is that key.
    for (auto plus = rest.find('+'); plus != std::string::npos && plus + 1 < rest.size(); plus = rest.find('+')) {
        std::string modifier = rest.substr(0, plus);
        std::transform(modifier.begin(), modifier.end(), modifier.begin(), [](unsigned char c) { return std::tolower(c); });
        // The left-hand bit is enough, because press and editKey test masks that cover both sides.
        if (modifier == "ctrl") modifiers |= KMOD_LCTRL;
        else if (modifier == "shift") modifiers |= KMOD_LSHIFT;
        else if (modifier == "alt") modifiers |= KMOD_LALT;
        else return false;
        rest = rest.substr(plus + 1);
    }
    sym = keyFromName(rest);
    return sym != SDLK_UNKNOWN;
}

void KeyboardAndWheel::press(host::DesktopHost& host, int sym, unsigned modifiers, bool repeat) {
    engine::Director* director = engine::Director::getInstance();
    // Asked for before the key is offered to anyone, so the early returns below still get a
    // redraw.
    director->requestRedraw();
    if (host.pressKey(hostKey(sym))) return;
    if (editKey(sym, modifiers)) return;
    // While a box is edited, letters and the space bar are text, not presses.
    if (engine::EditBox::getEditing() != nullptr && sym == SDLK_SPACE) return;
    if (const auto code = gameKey(sym)) {
        const engine::KeyPress keyPress{*code, (modifiers & KMOD_SHIFT) != 0, repeat};
        const bool taken = director->getEventDispatcher()->dispatchKey(keyPress);
        engine::logVerbose("key {}: {}", SDL_GetKeyName(sym), taken ? "taken" : "nothing takes it here");
    }
}

// Left and Right stop here while a box is edited, but Tab, Up, Down and Escape fall through to the
// game. A and V belong to the box only with ctrl held.
bool KeyboardAndWheel::editKey(int sym, unsigned modifiers) {
    engine::EditBox* box = engine::EditBox::getEditing();
    if (box == nullptr) return false;
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    switch (sym) {
        case SDLK_BACKSPACE:
            box->deleteBackward();
            return true;
        case SDLK_DELETE:
            box->deleteForward();
            return true;
        case SDLK_LEFT:
            box->moveCaretLeft();
            return true;
        case SDLK_RIGHT:
            box->moveCaretRight();
            return true;
        case SDLK_HOME:
            box->moveCaretToStart();
            return true;
        case SDLK_END:
            box->moveCaretToEnd();
            return true;
        case SDLK_a:
            if (!ctrl) return false;
            box->selectAll();
            return true;
        case SDLK_v:
            if (!ctrl) return false;
            if (SDL_HasClipboardText()) {
                char* pasted = SDL_GetClipboardText();
                if (pasted != nullptr) box->insertText(pasted);
                // SDL allocates the clipboard text and leaves it to the caller to free; SDL_free
                // accepts null.
                SDL_free(pasted);
            }
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // Return ends the typing; the popup's default button (its done) then takes it too.
            box->pressReturn();
            return false;
        default:
            return false;
    }
}

void KeyboardAndWheel::turn(const engine::Vec2& point, float wheelY) {
    if (wheelY == 0.0f) return;
    engine::Director::getInstance()->requestRedraw();
    engine::ScrollView* view = scrollViewAt(engine::Director::getInstance()->getRunningScene(), point);
    if (view == nullptr) return;
    if (view->getDirection() != engine::ScrollView::Direction::VERTICAL) {
        // Only the sign of the turn counts here, so a turn of 3 zooms by the same single step as a
        // turn of 1.
        view->zoomAround(point, wheelY > 0.0f ? kWheelZoomStep : 1.0f / kWheelZoomStep);
        return;
    }
    const engine::Vec2 offset = view->getContentOffset();
    const float lowest = view->minContainerOffset().y;
    const float highest = view->maxContainerOffset().y;
    // With limits -300 and 0, one notch up from -250 gives -340, which is held at -300. When the
    // lower limit exceeds the upper one, std::min makes both bounds equal: the list stays at the
    // upper limit, and std::clamp never gets its bounds reversed, which would be undefined.
    const float y = std::clamp(offset.y - wheelY * kWheelScrollStep, std::min(lowest, highest), highest);
    view->setContentOffset({offset.x, y});
}

engine::ScrollView* KeyboardAndWheel::scrollViewAt(engine::Node* root, const engine::Vec2& point) {
    engine::ScrollView* found = nullptr;
    // Parents are visited before their children and siblings in list order, and a later match
    // replaces an earlier one, so a nested view wins over the one around it. A hidden node ends
    // the walk for its whole subtree.
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        if (!node->isVisible()) return;
        auto* view = dynamic_cast<engine::ScrollView*>(node);
        if (view != nullptr && view->getWorldBoundingBox().containsPoint(point)) found = view;
        for (engine::Node* child : node->getChildren()) walk(child);
    };
    if (root != nullptr) walk(root);
    return found;
}

}  // namespace desktop
