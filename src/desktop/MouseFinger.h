#pragma once
// The left mouse button as one finger on the screen, in a window and in the page.

union SDL_Event;

namespace engine {
class TouchInjector;
}

namespace desktop {

class MouseFinger {
public:
    /// The touches go to the injector, which must outlive this.
    explicit MouseFinger(engine::TouchInjector& touches) : touches_(touches) {}

    /// A press, move or release of the left button becomes the finger's touch at that point
    /// of the frame; true when the event was one of these, false for any other event.
    bool take(const SDL_Event& event);

private:
    engine::TouchInjector& touches_;
    bool down_ = false;
};

}  // namespace desktop
