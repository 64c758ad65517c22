#pragma once
// One run of the game on the desktop: engine services, the desktop host, the game's
// launch hooks, and the frame loop in a window or headless.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <SDL_rect.h>

#include "desktop/CommandLine.h"
#include "desktop/DocumentWatch.h"
#include "desktop/MouseFinger.h"
#include "desktop/ScriptRunner.h"
#include "engine/event/Touch.h"
#include "engine/event/TouchInjector.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameState.h"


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
    bool key(const std::string& name) override;
    void wheel(float x, float y, float dy) override;
    std::string mainNodeClass() const override;
    bool hasVisibleNode(const std::string& className) const override;
    bool hostConfirm(bool positive) override;
    bool hostVideo(bool success) override;
    [[nodiscard]] bool shot(const std::string& file) override;
    std::string dump() const override;
    std::string settings() const override;
    int stopSignal() const override;

    /// The game's state of this run.
    game::GameContext& gameContext() { return *game_; }

private:
    /// Starts SDL's video on the player's display; false (said on standard error) when it
    /// cannot be opened or only an invisible stand-in is there.
    bool openDisplay();
    /// The window's icon and minimum size.
    void setUpWindow();
    /// One key press, from the window or a script, front-most taker first: Ctrl+Q ends the
    /// game, F11 switches full screen, the host's modals answer theirs, an edit box being
    /// edited takes its editing keys, and the game's screens and popups the rest.
    void handleKey(int sym, unsigned modifiers, bool repeat);
    void toggleFullscreen();
    bool isFullscreen() const;
    void setFullscreen(bool fullscreen);
    void coverDisplay(bool cover);
    /// The size the window opens at: --window, else the one the save remembers, else the
    /// design size at the display's scale.
    std::pair<int, int> windowSizeToOpen() const;
    /// Puts the window where the save says it was left (when that is on a display), full
    /// screen as it was unless --fullscreen or --window says otherwise.
    void restoreWindowPlace();
    /// Keeps the window's size, place and full screen in the save for the next run.
    void rememberWindow();
    /// Handles the window's events; false once the window was closed.
    bool pumpWindowEvents();
    void handleMouseWheel(float frameX, float frameY, float wheelY);
    /// One frame in the window: its events, the game's frame, drawn only when something may
    /// have changed, then the wait for the next frame.
    void runWindowedFrame();
    /// Waits until the next frame is due, handling window events as they come; false once
    /// the window was closed.
    bool waitForNextFrame();
    /// Waits until a frame's real time has passed since the end of the previous frame, or
    /// until the work on other threads is done or has handed a result over, if sooner.
    void paceFrame();
    /// Saves what failed to save before, and shows what the settings store has to tell the player.
    void keepSettings();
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
    /// The game's state of this run: made with the session, gone before the host.
    std::unique_ptr<game::GameState> game_ = std::make_unique<game::GameState>();
    engine::TouchInjector touches_;
    desktop::MouseFinger mouse_{touches_};
    game::AppDelegate app_{*game_};
    bool textInput_ = false;
    std::chrono::steady_clock::time_point lastFrameEnd_;
    std::string startRefusal_;
    /// The window's place and size out of full screen.
    SDL_Rect windowedPlace_{0, 0, 0, 0};
    /// Full screen made by the window covering its display (no window manager to ask).
    bool coversDisplay_ = false;
    std::string contentProblems_;
    std::optional<DocumentWatch> watch_;
    int framesSinceWatch_ = 0;
    std::chrono::steady_clock::time_point lastWatch_;
};

}  // namespace desktop
