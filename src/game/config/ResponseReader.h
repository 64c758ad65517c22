#pragma once
// Reads the remote document in one pass: its stories, stages and characters through a
// ContentReader, which keeps beside them the two members that carry the remote switches
// ("status_android", "trap_android") as a small tree, and says whether the document lists any
// stage at all. The text is parsed in place once; nothing of it is copied.

#include <array>
#include <string_view>

#include <rapidjson/document.h>

#include "game/content/ContentReader.h"

namespace game {

class ResponseReader {
public:
    /// The records' texts and the switches' strings are views into document.
    explicit ResponseReader(ContentText::Source& document) : content_(document, kSwitchMembers) {}

    /// Parses the document in place. False, logged (at its place when the origin can give the
    /// text as it came), for a document that is refused or breaks off: its records and
    /// switches must then be dropped.
    [[nodiscard]] bool read(const JsonDocument::Origin& origin = {}) { return content_.read(origin); }

    /// The records read, for StageManager.
    ContentReader& content() { return content_; }
    /// An object holding the first "status_android" and the first "trap_android" of the
    /// document, those that it has. Valid while the document's text lives.
    const rapidjson::Value& switches() const { return content_.keptMembers(); }
    /// True when one of the lists of stories and stages ("data", "data_quilo", "data_moji",
    /// "data_date"), the first of its name, is an array with at least one entry.
    bool holdsStages() const { return content_.holdsStages(); }

private:
    static constexpr std::array<std::string_view, 2> kSwitchMembers = {"status_android", "trap_android"};

    ContentReader content_;
};

}  // namespace game
