#include "desktop/ScriptRunner.h"

#include <cmath>
#include <istream>
#include <limits>
#include <ostream>
#include <sstream>
#include <vector>

namespace desktop {

namespace {

constexpr float kDefaultUntilSeconds = 10.0f;
constexpr const char* kDefaultUntilText = "10";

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
    const auto end = !line.empty() && line.back() == '\r' ? line.size() - 1 : line.size();
    return line.substr(first, end - first);
}

/// The line up to its comment: `#` starts one anywhere, except in the text that `type` types.
std::string withoutComment(const std::string& line) {
    const auto word = line.substr(0, line.find_first_of(" \t"));
    if (word == "type") return line;
    return line.substr(0, line.find('#'));
}

/// The command word and the rest of the line after the one separator, kept exactly.
std::pair<std::string, std::string> splitCommand(const std::string& line) {
    const auto space = line.find_first_of(" \t");
    if (space == std::string::npos) return {line, {}};
    return {line.substr(0, space), line.substr(space + 1)};
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> result;
    for (std::string word; stream >> word;) result.push_back(word);
    return result;
}

bool toFloat(const std::string& text, float& value) {
    std::istringstream stream(text);
    stream >> value;
    return !stream.fail() && stream.eof() && std::isfinite(value);
}

bool toFloats(const std::vector<std::string>& args, size_t from, size_t count, float* values) {
    if (args.size() < from + count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!toFloat(args[from + i], values[i])) return false;
    }
    return true;
}

/// Records why a command failed; returns false for the caller to pass on.
bool fail(std::string& reason, const std::string& why) {
    reason = why;
    return false;
}

/// Whole frames for a time; times past the int range run as many frames as an int holds.
int framesFor(float seconds) {
    const double frames = std::round(static_cast<double>(seconds) * ScriptRunner::kFramesPerSecond);
    return frames >= static_cast<double>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                           : static_cast<int>(frames);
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
            err_ << scriptName << ':' << lineNumber << ": " << reason << std::endl;
            return kExitScriptFailed;
        }
        out_ << "ok" << std::endl;
        if (quit || !target_.isRunning()) break;
    }
    return 0;
}

bool ScriptRunner::runLine(const std::string& line, std::string& reason, bool& quit) {
    const auto [command, text] = splitCommand(line);
    const std::string rest = trimmed(text);
    const std::vector<std::string> args = words(rest);
    float v[5] = {};

    if (command == "tap") {
        if (args.size() != 2 || !toFloats(args, 0, 2, v)) return fail(reason, "usage: tap X Y");
        target_.tap(v[0], v[1]);
    } else if (command == "drag") {
        v[4] = 0.2f;
        const bool withTime = args.size() == 5;
        if ((args.size() != 4 && !withTime) || !toFloats(args, 0, args.size(), v) || v[4] < 0.0f) {
            return fail(reason, "usage: drag X1 Y1 X2 Y2 [SECONDS] (SECONDS >= 0)");
        }
        target_.drag(v[0], v[1], v[2], v[3], v[4]);
    } else if (command == "pinch") {
        if (args.size() != 3 || !toFloats(args, 0, 3, v) || v[2] <= 0.0f) {
            return fail(reason, "usage: pinch X Y SCALE (SCALE > 0)");
        }
        target_.pinch(v[0], v[1], v[2]);
    } else if (command == "type") {
        if (!target_.type(text)) return fail(reason, "no edit box is being edited");
    } else if (command == "wait") {
        if (args.size() != 1 || !toFloat(args[0], v[0]) || v[0] < 0.0f) {
            return fail(reason, "usage: wait SECONDS (SECONDS >= 0)");
        }
        for (int i = framesFor(v[0]); i > 0 && target_.isRunning(); --i) target_.runFrame();
    } else if (command == "until") {
        v[0] = kDefaultUntilSeconds;
        if ((args.size() != 2 && args.size() != 3) || (args[0] != "scene" && args[0] != "node") ||
            (args.size() == 3 && (!toFloat(args[2], v[0]) || v[0] < 0.0f))) {
            return fail(reason, "usage: until scene|node NAME [SECONDS] (SECONDS >= 0)");
        }
        return runUntil(args[0] == "scene" ? &ScriptRunner::sceneIs : &ScriptRunner::nodeShown, args[1], v[0],
                        args.size() == 3 ? args[2] : kDefaultUntilText, reason);
    } else if (command == "host") {
        if (args.size() != 2) return fail(reason, "usage: host confirm yes|no | host video ok|fail");
        if (args[0] == "confirm" && (args[1] == "yes" || args[1] == "no")) {
            if (!target_.hostConfirm(args[1] == "yes")) return fail(reason, "no confirmation is pending");
        } else if (args[0] == "video" && (args[1] == "ok" || args[1] == "fail")) {
            if (!target_.hostVideo(args[1] == "ok")) return fail(reason, "no reward video is playing");
        } else {
            return fail(reason, "usage: host confirm yes|no | host video ok|fail");
        }
    } else if (command == "shot") {
        if (rest.empty()) return fail(reason, "usage: shot FILE");
        if (!target_.shot(rest)) return fail(reason, "could not write " + rest);
    } else if (command == "dump") {
        out_ << target_.dump();
    } else if (command == "settings") {
        out_ << target_.settings();
    } else if (command == "quit") {
        quit = true;
    } else {
        return fail(reason, "unknown command '" + command + "'");
    }
    return true;
}

bool ScriptRunner::runUntil(bool (ScriptRunner::*condition)(const std::string&) const, const std::string& name,
                            float seconds, const std::string& secondsText, std::string& reason) {
    for (int frame = framesFor(seconds); !(this->*condition)(name); --frame) {
        if (frame <= 0 || !target_.isRunning()) {
            reason = "'" + name + "' did not appear within " + secondsText + " s";
            return false;
        }
        target_.runFrame();
    }
    return true;
}

bool ScriptRunner::sceneIs(const std::string& name) const { return target_.mainNodeClass() == name; }

bool ScriptRunner::nodeShown(const std::string& name) const { return target_.hasVisibleNode(name); }

}  // namespace desktop
