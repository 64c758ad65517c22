#pragma once
// The script language: one command per line, answered one at a time on standard output.

#include <iosfwd>
#include <string>

namespace desktop {

/// What a script can do to a running game. The session implements it over the engine.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    /// Runs one 1/60 s frame of game time (headless: as fast as it can, but no faster than
    /// real time while a download is on its way).
    virtual void runFrame() = 0;
    /// False once the game has ended (the last scene was popped).
    virtual bool isRunning() const = 0;
    virtual void tap(float x, float y) = 0;
    virtual void drag(float x1, float y1, float x2, float y2, float seconds) = 0;
    virtual void pinch(float x, float y, float scale) = 0;
    /// False when no edit box is being edited.
    virtual bool type(const std::string& text) = 0;
    /// Presses a key as the window's keyboard would: a key name ("Escape", "Return", "Tab",
    /// "y"), optionally after "ctrl+", "shift+" or "alt+". False when the name is no key.
    virtual bool key(const std::string& name) = 0;
    /// Turns the mouse wheel by dy notches (positive: away from the player) at a design point.
    virtual void wheel(float x, float y, float dy) = 0;
    /// Class of the running scene's main node ("" when there is none).
    virtual std::string mainNodeClass() const = 0;
    virtual bool hasVisibleNode(const std::string& className) const = 0;
    /// False when there was nothing pending to answer.
    virtual bool hostConfirm(bool positive) = 0;
    virtual bool hostVideo(bool success) = 0;
    [[nodiscard]] virtual bool shot(const std::string& file) = 0;
    virtual std::string dump() const = 0;
    virtual std::string settings() const = 0;
    /// The signal that asked the game to stop (SIGTERM, SIGINT, SIGHUP), 0 when none did.
    virtual int stopSignal() const { return 0; }
};

/// Exit status when a script command fails.
inline constexpr int kExitScriptFailed = 3;

class ScriptRunner {
public:
    ScriptRunner(ScriptTarget& target, std::ostream& out, std::ostream& err);

    /// Reads and runs commands until the end of input, `quit` or the end of the game.
    /// Returns 0, kExitScriptFailed after reporting `scriptName:LINE: reason` on err, or
    /// 128 + n when signal n stopped the game (the command it cut short is not reported).
    int run(std::istream& in, const std::string& scriptName);
    /// Runs one command line; false (with reason set) when it failed. Sets quit for `quit`.
    bool runLine(const std::string& line, std::string& reason, bool& quit);

    static constexpr int kFramesPerSecond = 60;

private:
    ScriptTarget& target_;
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace desktop
