#pragma once
// One run of the game on the desktop: engine services, the desktop host, the game's
// launch hooks, and the frame loop in a window or headless.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "desktop/CommandLine.h"
#include "desktop/DocumentWatch.h"
#include "desktop/ScriptRunner.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchInjector.h"
#include "game/app/AppDelegate.h"

struct SDL_Keysym;

namespace engine {
class RenderContext;
class Node;
}  // namespace engine

namespace host {
class DesktopHost;
}

namespace desktop {

class GameSession : public ScriptTarget {
public:
    explicit GameSession(Options options);
    ~GameSession() override;
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    /// Sets up files, settings, audio, rendering and the host, then launches the game.
    /// Returns 0, kExitBadCommandLine when the display cannot be used (said in one line on
    /// standard error) or kExitStartFailed (logged) when the platform could not be started.
    [[nodiscard]] int start();
    /// Plays until the game ends or the window is closed: real time, windowed or headless.
    void runInteractive();
    /// Why the stage of --start could not be opened ("" when it was, or none was asked for);
    /// the game then ends.
    const std::string& startRefusal() const { return startRefusal_; }
    /// With --strict, the content checker's lines for the document the game refused ("" when
    /// none was); the game then ends.
    const std::string& contentProblems() const { return contentProblems_; }

    // ScriptTarget ---------------------------------------------------------------------------
    void runFrame() override;
    bool isRunning() const override;
    void tap(float x, float y) override;
    void drag(float x1, float y1, float x2, float y2, float seconds) override;
    void pinch(float x, float y, float scale) override;
    bool type(const std::string& text) override;
    std::string mainNodeClass() const override;
    bool hasVisibleNode(const std::string& className) const override;
    bool hostConfirm(bool positive) override;
    bool hostVideo(bool success) override;
    [[nodiscard]] bool shot(const std::string& file) override;
    std::string dump() const override;
    std::string settings() const override;

private:
    /// Starts SDL's video on the player's display; false (said on standard error) when it
    /// cannot be opened or only an invisible stand-in is there.
    bool openDisplay();
    /// The window's icon and minimum size.
    void setUpWindow();
    /// F11 switches full screen; an edit box being edited takes backspace, return and Ctrl+V.
    void handleKey(const SDL_Keysym& key);
    void toggleFullscreen();
    /// Handles the window's events; false once the window was closed.
    bool pumpWindowEvents();
    void handleMouseWheel(float frameX, float frameY, float wheelY);
    /// One frame in the window: its events, the game's frame, drawn only when something may
    /// have changed, then the wait for the next frame.
    void runWindowedFrame();
    /// Whether the coming frame may look different from the last one drawn.
    bool frameMayChange() const;
    /// Waits until the next frame is due, handling window events as they come; false once
    /// the window was closed.
    bool waitForNextFrame();
    /// Waits until a frame's real time has passed since the end of the previous frame, or
    /// until the work on other threads is done or has handed a result over, if sooner.
    void paceFrame();
    /// The base address the game fetches its document from: --config-url, or for --document
    /// a folder of the data directory that links the game's document name to the file. Sets
    /// up the watch of --watch.
    std::string documentBase();
    /// With --watch, once a second (of the script's frames when headless): a document saved
    /// with a new text is checked and, when the checker finds no error, taken by the game;
    /// otherwise its problems are shown and the game plays on.
    void watchDocument();

    Options options_;
    std::unique_ptr<engine::RenderContext> context_;
    std::unique_ptr<host::DesktopHost> host_;
    engine::TouchInjector touches_;
    game::AppDelegate app_;
    bool mouseDown_ = false;
    bool textInput_ = false;
    std::chrono::steady_clock::time_point lastFrameEnd_;
    // What the last frame drawn in the window showed, and whether input (window events,
    // script commands) came since.
    bool eventsSinceDraw_ = true;
    const engine::Node* drawnScene_ = nullptr;
    const engine::Node* drawnOverlay_ = nullptr;
    std::string startRefusal_;
    std::string contentProblems_;
    std::optional<DocumentWatch> watch_;
    int framesSinceWatch_ = 0;
    std::chrono::steady_clock::time_point lastWatch_;
};

}  // namespace desktop
