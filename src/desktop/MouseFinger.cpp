/*
 * Turns left-button mouse events into touch 0 on the injector, converting frame positions to
 * design points first. The pressed state lasts from press to release, so motion without a press
 * moves no touch.
 */
#include "desktop/MouseFinger.h"

#include <SDL.h>

#include "engine/event/TouchInjector.h"
#include "engine/scene/Director.h"

namespace desktop {

namespace {

engine::Vec2 designPoint(int x, int y) {
    return engine::Director::getInstance()->convertFrameToDesign({static_cast<float>(x), static_cast<float>(y)});
}

}  // namespace

bool MouseFinger::take(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) {
                down_ = true;
                touches_.down(0, designPoint(event.button.x, event.button.y));
            }
            return true;
        case SDL_MOUSEMOTION:
            if (down_) touches_.move(0, designPoint(event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            // A release without a press seen here sends no up; it still counts as taken, as other
            // buttons do.
            if (event.button.button == SDL_BUTTON_LEFT && down_) {
                down_ = false;
                touches_.up(0, designPoint(event.button.x, event.button.y));
            }
            return true;
        default:
            return false;
    }
}

}  // namespace desktop
