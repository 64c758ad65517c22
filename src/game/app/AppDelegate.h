#pragma once
// The three hooks through which the engine hands control to the game.

namespace game {

class AppDelegate {
public:
    /// Once, when the engine has finished launching: resolution, frame interval, search
    /// paths, first-boot seeding, sounds, then the splash scene. Returns true.
    bool applicationDidFinishLaunching();
    /// The application went to the background: the frame loop stops, nothing else.
    void applicationDidEnterBackground();
    /// The application came back: the frame loop restarts.
    void applicationWillEnterForeground();
};

}  // namespace game
