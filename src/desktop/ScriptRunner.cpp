#include "desktop/ScriptRunner.h"

#include <cmath>
#include <filesystem>
#include <istream>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>
#include <vector>

namespace desktop {

namespace {

constexpr float kDefaultUntilSeconds = 10.0f;
constexpr const char* kDefaultUntilText = "10";
// No script waits longer than an hour of game time: a longer wait is a slip of the pen
// (1e9 for 1), and running its frames would not end.
constexpr float kLongestWaitSeconds = 3600.0f;

bool isWaitTime(float seconds) { return seconds >= 0.0f && seconds <= kLongestWaitSeconds; }

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

/// The line without its indentation and without the carriage return of a CRLF file.
std::string commandLine(const std::string& line) {
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // Trailing blanks stay, because `type` passes its text on exactly as written. For "  \r" first
    // and end are both 2, which gives an empty line.
    const auto end = !line.empty() && line.back() == '\r' ? line.size() - 1 : line.size();
    return line.substr(first, end - first);
}

/// The line up to its comment: `#` starts one anywhere, except in the text that `type` types.
std::string withoutComment(const std::string& line) {
    // Needs a line without indentation: with a leading blank the word would come out empty and
    // `type` would lose its text from the `#` on.
    const auto word = line.substr(0, line.find_first_of(" \t"));
    if (word == "type") return line;
    return line.substr(0, line.find('#'));
}

/// The command word and the rest of the line after the one separator, kept exactly.
std::pair<std::string, std::string> splitCommand(const std::string& line) {
    const auto space = line.find_first_of(" \t");
    if (space == std::string::npos) return {line, {}};
    // "type  a" with two blanks yields the text " a": the second blank belongs to what is typed.
    return {line.substr(0, space), line.substr(space + 1)};
}

// Splits at any whitespace and knows no quotes, so a single argument cannot contain a blank.
std::vector<std::string> words(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> result;
    for (std::string word; stream >> word;) result.push_back(word);
    return result;
}

bool toFloat(const std::string& text, float& value) {
    std::istringstream stream(text);
    stream >> value;
    // The word must be used up to its end, which refuses "5px", and the value must be finite. On
    // false the value may already be overwritten, so callers must not use it.
    return !stream.fail() && stream.eof() && std::isfinite(value);
}

// Accepts more words than count; handlers that want an exact number check the size themselves.
bool toFloats(const std::vector<std::string>& args, size_t from, size_t count, float* values) {
    if (args.size() < from + count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!toFloat(args[from + i], values[i])) return false;
    }
    return true;
}

/// Whole frames for a time; times past the int range run as many frames as an int holds.
int framesFor(float seconds) {
    // The product is formed in double and capped before the cast, since converting a double beyond
    // the int range is undefined. 0.2 s gives 12 frames, 0.005 s rounds to none.
    const double frames = std::round(static_cast<double>(seconds) * ScriptRunner::kFramesPerSecond);
    return frames >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                          : static_cast<int>(frames);
}

/// One command line as its handler sees it, with where its answer and its failure go.
struct Command {
    // The references point at what runLine() was given, so a Command must not outlive that call.
    ScriptTarget& target;
    std::ostream& out;
    std::string text;               // after the command word, exactly as written (what `type` types)
    std::string rest;               // the same without surrounding blanks
    std::vector<std::string> args;  // the rest split into words
    std::string& reason;
    bool& quit;

    /// Records why the command failed; returns false for the handler to pass on.
    bool fail(const std::string& why) const {
        reason = why;
        return false;
    }
};

bool runTap(const Command& c) {
    float v[2];
    if (c.args.size() != 2 || !toFloats(c.args, 0, 2, v)) return c.fail("usage: tap X Y");
    c.target.tap(v[0], v[1]);
    return true;
}

bool runDrag(const Command& c) {
    // The last entry is the default duration. toFloats() writes as many entries as there are
    // arguments, so 0.2 s survives a line with four numbers.
    float v[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.2f};
    if ((c.args.size() != 4 && c.args.size() != 5) || !toFloats(c.args, 0, c.args.size(), v) || v[4] < 0.0f) {
        return c.fail("usage: drag X1 Y1 X2 Y2 [SECONDS] (SECONDS >= 0)");
    }
    c.target.drag(v[0], v[1], v[2], v[3], v[4]);
    return true;
}

bool runPinch(const Command& c) {
    float v[3];
    if (c.args.size() != 3 || !toFloats(c.args, 0, 3, v) || v[2] <= 0.0f) {
        return c.fail("usage: pinch X Y SCALE (SCALE > 0)");
    }
    c.target.pinch(v[0], v[1], v[2]);
    return true;
}

bool runType(const Command& c) {
    // fail() returns false, so the right side records the reason and supplies the handler's result
    // in one go.
    return c.target.type(c.text) || c.fail("no edit box is being edited");
}

bool runKey(const Command& c) {
    if (c.args.size() != 1) return c.fail("usage: key NAME (Escape, Return, space, Tab, shift+Tab, Left, y, ctrl+q, ...)");
    return c.target.key(c.args[0]) || c.fail("unknown key '" + c.args[0] + "'");
}

bool runWheel(const Command& c) {
    float v[3];
    if (c.args.size() != 3 || !toFloats(c.args, 0, 3, v)) return c.fail("usage: wheel X Y DY");
    c.target.wheel(v[0], v[1], v[2]);
    return true;
}

bool runWait(const Command& c) {
    float seconds = 0.0f;
    if (c.args.size() != 1 || !toFloat(c.args[0], seconds) || !isWaitTime(seconds)) {
        return c.fail("usage: wait SECONDS (0 <= SECONDS <= 3600)");
    }
    for (int i = framesFor(seconds); i > 0 && c.target.isRunning(); --i) c.target.runFrame();
    return true;
}

/// Runs frames until the scene or node named appears; running out of time or game fails the command.
bool runUntil(const Command& c) {
    float seconds = kDefaultUntilSeconds;
    if ((c.args.size() != 2 && c.args.size() != 3) || (c.args[0] != "scene" && c.args[0] != "node") ||
        (c.args.size() == 3 && (!toFloat(c.args[2], seconds) || !isWaitTime(seconds)))) {
        return c.fail("usage: until scene|node NAME [SECONDS] (0 <= SECONDS <= 3600)");
    }
    const std::string& name = c.args[1];
    const bool bySceneClass = c.args[0] == "scene";
    const auto appeared = [&] {
        return bySceneClass ? c.target.mainNodeClass() == name : c.target.hasVisibleNode(name);
    };
    for (int frame = framesFor(seconds); !appeared(); --frame) {
        if (frame <= 0 || !c.target.isRunning()) {
            const std::string secondsText = c.args.size() == 3 ? c.args[2] : kDefaultUntilText;
            return c.fail("'" + name + "' did not appear within " + secondsText + " s");
        }
        c.target.runFrame();
    }
    return true;
}

bool runHost(const Command& c) {
    constexpr const char* kUsage = "usage: host confirm yes|no | host video ok|fail";
    if (c.args.size() != 2) return c.fail(kUsage);
    const std::string& what = c.args[0];
    const std::string& answer = c.args[1];
    if (what == "confirm" && (answer == "yes" || answer == "no")) {
        return c.target.hostConfirm(answer == "yes") || c.fail("no confirmation is pending");
    }
    if (what == "video" && (answer == "ok" || answer == "fail")) {
        return c.target.hostVideo(answer == "ok") || c.fail("no reward video is playing");
    }
    return c.fail(kUsage);
}

bool runShot(const Command& c) {
    if (c.rest.empty()) return c.fail("usage: shot FILE");
    // A shot never makes folders: a missing one is a mistyped path.
    const std::filesystem::path folder = std::filesystem::path(c.rest).parent_path();
    std::error_code error;
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        return c.fail("the folder " + folder.string() + " does not exist");
    }
    return c.target.shot(c.rest) || c.fail("could not write " + c.rest);
}

bool runDump(const Command& c) {
    // No line break is added, so the target's text has to end its own last line for the "ok" to
    // stand alone.
    c.out << c.target.dump();
    return true;
}

bool runSettings(const Command& c) {
    c.out << c.target.settings();
    return true;
}

bool runQuit(const Command& c) {
    c.quit = true;
    return true;
}

using Handler = bool (*)(const Command&);

/// The script's commands by the word that starts their line.
const std::map<std::string, Handler, std::less<>>& commands() {
    static const std::map<std::string, Handler, std::less<>> table = {
        {"tap", runTap},   {"drag", runDrag},         {"pinch", runPinch}, {"type", runType},
        {"wait", runWait}, {"until", runUntil},       {"host", runHost},   {"shot", runShot},
        {"dump", runDump}, {"settings", runSettings}, {"quit", runQuit},   {"key", runKey},
        {"wheel", runWheel},
    };
    return table;
}

}  // namespace

ScriptRunner::ScriptRunner(ScriptTarget& target, std::ostream& out, std::ostream& err)
    : target_(target), out_(out), err_(err) {}

int ScriptRunner::run(std::istream& in, const std::string& scriptName) {
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        const std::string command = withoutComment(commandLine(line));
        if (trimmed(command).empty()) continue;
        std::string reason;
        bool quit = false;
        if (!runLine(command, reason, quit)) {
            if (target_.stopSignal() != 0) break;
            err_ << scriptName << ':' << lineNumber << ": " << reason << std::endl;
            return kExitScriptFailed;
        }
        out_ << "ok" << std::endl;
        if (quit || !target_.isRunning()) break;
    }
    return target_.stopSignal() != 0 ? 128 + target_.stopSignal() : 0;
}

bool ScriptRunner::runLine(const std::string& line, std::string& reason, bool& quit) {
    const auto [word, text] = splitCommand(line);
    const auto handler = commands().find(word);
    if (handler == commands().end()) {
        reason = "unknown command '" + word + "'";
        return false;
    }
    const std::string rest = trimmed(text);
    // Filled by position, so the order must follow the fields of Command.
    Command command{target_, out_, text, rest, words(rest), reason, quit};
    return handler->second(command);
}

}  // namespace desktop
