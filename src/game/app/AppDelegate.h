#pragma once
// The three hooks through which the engine hands control to the game.

namespace game {

class GameContext;

class AppDelegate {
public:
    /// The game launched is the one of the session's context.
    explicit AppDelegate(GameContext& context) : context_(context) {}

    /// Once, when the engine has finished launching: resolution, frame interval, search
    /// paths, first-boot seeding, sounds, then the splash scene. Returns true.
    bool applicationDidFinishLaunching();
    /// The application went to the background: the frame loop stops, nothing else.
    void applicationDidEnterBackground();
    /// The application came back: the frame loop restarts.
    void applicationWillEnterForeground();

private:
    GameContext& context_;
};

}  // namespace game
