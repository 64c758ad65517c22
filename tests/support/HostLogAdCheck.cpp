/*
 * Judges from text alone whether rectangle ads and the footer banner were shown correctly. One
 * entry point replays JSON log lines into a HostAdScreen and asks for its verdict at each change
 * of frame number. The other splits a dump into lines with a depth, walks them once to find the
 * popup that owns a place and what the host overlay draws, then compares the two. Both return the
 * first broken rule as text, or an empty string, and keep nothing between calls but constant
 * tables.
 */
#include "support/HostLogAdCheck.h"

#include <rapidjson/document.h>

#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include "support/HostAdScreen.h"

namespace vornik::test {

namespace {

// The place each popup class shows its rectangle for.
const std::map<std::string, int>& ownerClasses() {
    // Keys are matched exactly against the class names in the dump. A popup class missing here is
    // not an owner, so its rectangle would be held against the popup before it, or reported as
    // owned by none.
    static const std::map<std::string, int> owners{
        {"HintDialogLayer", 0}, {"TrapAd", 1},     {"RetryLayer", 2}, {"DateRetryLayer", 2}, {"ClearLayer", 3},
        {"MissLayer", 3},       {"DateResultLayer", 3}, {"QandALayer", 3}, {"ConfigLayer", 4},
    };
    return owners;
}

// The dialogs the retry popup opens over itself.
bool isRetryDialog(const std::string& className) {
    return className == "KeyInputDialogLayer" || className == "LineDialogLayer" || className == "FailedDialogLayer";
}

// One dump line; text keeps the whole line so that its name attribute can be searched later.
struct DumpLine {
    size_t depth;
    std::string className;
    std::string text;
};

std::vector<DumpLine> parseDump(const std::string& dump) {
    std::vector<DumpLine> lines;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        if (line == "end") break;
        // Two spaces make one level: "    MissLayer box=..." has an indent of 4, so depth 2. Blank
        // lines have no level and are skipped.
        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos) continue;
        const size_t nameEnd = line.find(' ', indent);
        lines.push_back({indent / 2, line.substr(indent, nameEnd - indent), line});
    }
    return lines;
}

std::string parentClass(const std::vector<DumpLine>& lines, size_t index) {
    // The dump lists parents before their children, so the nearest earlier line with a smaller
    // depth is the parent. The test comes before the decrement, so index 0 ends the loop at once.
    for (size_t j = index; j-- > 0;) {
        if (lines[j].depth < lines[index].depth) return lines[j].className;
    }
    return {};
}

}  // namespace

std::string checkHostLogAds(const std::vector<std::string>& lines) {
    HostAdScreen screen;
    long frame = -1;
    std::string broken;
    auto checkFrame = [&] {
        // Frame -1 means no line has been read yet. Once a rule is broken, later frames cannot
        // replace the message.
        if (broken.empty() && frame >= 0) {
            const std::string rule = screen.screenViolation();
            if (!rule.empty()) broken = "frame " + std::to_string(frame) + ": " + rule;
        }
    };
    for (const std::string& line : lines) {
        rapidjson::Document entry;
        entry.Parse(line.c_str());
        if (entry.HasParseError() || !entry.IsObject() || !entry.HasMember("frame") || !entry.HasMember("name")) {
            continue;
        }
        const long lineFrame = entry["frame"].GetInt64();
        if (lineFrame != frame) {
            // The finished frame is judged before this line's call is applied. States that break a
            // rule in the middle of a frame therefore pass, as when one rectangle replaces
            // another.
            checkFrame();
            frame = lineFrame;
        }
        // -1 stands for a call without a place, including one whose first argument is a string.
        int place = -1;
        if (entry.HasMember("args") && entry["args"].IsArray() && !entry["args"].Empty() && entry["args"][0].IsInt()) {
            place = entry["args"][0].GetInt();
        }
        screen.apply(entry["name"].GetString(), place);
    }
    // No later line closes the last frame, so it is judged here.
    checkFrame();
    return broken;
}

std::string checkDumpAds(const std::string& dump) {
    const std::vector<DumpLine> lines = parseDump(dump);
    if (lines.empty() || lines.front().className != "Scene") return {};
    std::optional<int> owner;
    std::vector<int> drawn;
    bool five = false;
    bool banner = false;
    bool inOverlay = false;
    // The pattern itself contains a parenthesis followed by a quote, which would end a plain raw
    // string; hence the "re" delimiter. "AdMob rectangle 3" yields 3.
    static const std::regex rectangleName(R"re( name="[^"]*rectangle[ -](\d)")re");
    for (size_t i = 0; i < lines.size(); ++i) {
        const DumpLine& line = lines[i];
        if (line.depth == 0 && line.className == "HostOverlay") inOverlay = true;
        if (inOverlay) {
            std::smatch match;
            if (line.depth == 1 && std::regex_search(line.text, match, rectangleName)) drawn.push_back(std::stoi(match[1]));
            if (line.depth == 1 && line.text.find(" name=\"five\"") != std::string::npos) five = true;
            if (line.depth == 1 && line.text.find(" name=\"banner\"") != std::string::npos) banner = true;
            continue;
        }
        auto known = ownerClasses().find(line.className);
        if (known == ownerClasses().end()) continue;
        // A retry popup under one of its dialogs (keyword, LINE, wrong keyword) has put its
        // rectangle away; the date's clear popup follows its results' rectangles and shows
        // none of its own.
        const bool coveredRetry = line.className == "RetryLayer" && [&] {
                                      for (size_t j = i + 1; j < lines.size() && lines[j].depth > line.depth; ++j) {
                                          if (lines[j].depth == line.depth + 1 && isRetryDialog(lines[j].className)) return true;
                                      }
                                      return false;
                                  }();
        const bool dateClear = line.className == "ClearLayer" && parentClass(lines, i) == "DatePlay";
        // The last owner in dump order counts as the front one: MissLayer followed by TrapAd gives
        // 3, then 1. The two exceptions leave the earlier owner in place.
        owner = coveredRetry || dateClear ? owner : std::optional<int>(known->second);
    }
    const size_t rectangles = drawn.size() + (five ? 1 : 0);
    if (rectangles > 1) return std::to_string(rectangles) + " rectangles drawn at once";
    for (int place : drawn) {
        // An empty owner differs from every place, so a rectangle without a popup is caught here
        // too.
        if (owner != place) {
            return "rectangle place " + std::to_string(place) + " drawn while " +
                   (owner ? "the front popup owns place " + std::to_string(*owner) : "no popup owns one");
        }
    }
    // The overlay's "five" entry carries no place, so only the presence of an owner can be
    // checked.
    if (five && !owner) return "a Five rectangle drawn while no popup owns a place";
    if (banner && owner) return "the footer banner drawn over the popup that owns place " + std::to_string(*owner);
    return {};
}

}  // namespace vornik::test
