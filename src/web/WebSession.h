#pragma once
// One run of the game in the page: engine services on the page's file system, the browser
// host, the game's launch hooks, and one game frame for each frame the page draws. Under the
// page's script entry it plays as `vornik --headless` does: game time moves only by the
// script's frames.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "desktop/MouseFinger.h"
#include "desktop/ScriptRunner.h"
#include "engine/event/TouchInjector.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameState.h"
#include "web/PictureCacheQuota.h"

namespace engine {
class RenderContext;
}

namespace host {
class BrowserHost;
}

namespace web {

class WebSession : public desktop::ScriptTarget {
public:
    struct Options {
        /// The page's folder kept in the browser's storage (settings, data.json, pictures).
        std::string dataDir;
        /// The packed assets.
        std::string assetsDir;
        /// Where the content document is fetched from ("" for the game's own address).
        std::string configUrl;
        /// The browser's language ("en", "ja", ...).
        std::string languageCode;
        /// Frames come only from the script entry, on virtual time, and the host answers
        /// its modals from the script, as headless.
        bool scripted = false;
        /// The most the downloaded pictures may take in the kept folder.
        std::uintmax_t pictureCacheBytes = PictureCacheQuota::kDefaultBytes;
    };

    explicit WebSession(Options options);
    ~WebSession() override;
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;

    /// Sets up files, settings, audio, the canvas and the host, then launches the game.
    /// False (logged) when the platform could not be started.
    bool start();
    /// The page's frame: input, then a game frame (unless scripted) and a draw when
    /// something may have changed.
    void pageFrame(double secondsSinceLast);
    /// The canvas was given a new size in CSS pixels, or the screen's pixel ratio changed:
    /// frames are drawn at the canvas's new pixels.
    void resize(int cssWidth, int cssHeight);
    /// The page was hidden or shown again.
    void setPageVisible(bool visible);
    /// Text from the page's input field, backspace and return, for the box being edited.
    void insertText(const std::string& text);
    void deleteBackward();
    void pressReturn();
    /// Removes the oldest downloaded pictures beyond the cap (before the kept folder is
    /// written back to the browser's storage).
    void trimPictureCache() const;
    /// Runs one script line; its output (ending "ok\n") or false with the reason.
    bool runScriptLine(const std::string& line, std::string& output, std::string& reason);

    // ScriptTarget ---------------------------------------------------------------------------
    void runFrame() override;
    bool isRunning() const override;
    void tap(float x, float y) override;
    void drag(float x1, float y1, float x2, float y2, float seconds) override;
    void pinch(float x, float y, float scale) override;
    bool key(const std::string& name) override;
    void wheel(float x, float y, float dy) override;
    bool type(const std::string& text) override;
    std::string mainNodeClass() const override;
    bool hasVisibleNode(const std::string& className) const override;
    bool hostConfirm(bool positive) override;
    bool hostVideo(bool success) override;
    [[nodiscard]] bool shot(const std::string& file) override;
    std::string dump() const override;
    std::string settings() const override;

private:
    void pumpEvents();
    /// The ad boxes' name tags move off the game's buttons and texts, before a frame, a shot
    /// or a dump, as on the desktop.
    void keepAdTagsClear() const;
    /// Tells the page whether the keyword input field is wanted (a box is being edited).
    void syncTextField();
    void draw();
    /// Waits until a frame's real time has passed since the previous script frame, or until
    /// the work on other threads is done or has handed a result over, if sooner.
    void paceFrame();

    Options options_;
    std::unique_ptr<engine::RenderContext> context_;
    std::unique_ptr<host::BrowserHost> host_;
    /// The game's state of this run: made with the session, gone before the host.
    std::unique_ptr<game::GameState> game_ = std::make_unique<game::GameState>();
    engine::TouchInjector touches_;
    desktop::MouseFinger mouse_{touches_};
    game::AppDelegate app_{*game_};
    bool editing_ = false;
    bool visible_ = true;
    bool changedSinceDraw_ = true;
    std::chrono::steady_clock::time_point lastFrameEnd_;
};

}  // namespace web
