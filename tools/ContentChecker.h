// Checks a content document against what the game reads from it: the rules the schema cannot
// say (ids, order, spelling, reachable scores, safe names), and, when given, the art
// description the demo generator draws from, so that every demo riddle is really solvable.
#pragma once

#include "ContentProblem.h"

#include <rapidjson/document.h>

#include <optional>
#include <string>
#include <vector>

namespace vornik::tools {

class ContentChecker {
public:
    /// Every problem of the document's own consistency, each named by its JSON pointer.
    /// `art` may be null; its problems name pointers into the art description and carry `artFile`.
    [[nodiscard]] static Problems check(const rapidjson::Value& document, const rapidjson::Value* art,
                                        const std::string& artFile = "art.json");

    /// The game's stage kinds, as the document's arrays name them.
    static constexpr const char* kRiddles = "data_quilo";
    static constexpr const char* kWords = "data_moji";
    static constexpr const char* kDates = "data_date";
    static constexpr const char* kStories = "data";

    /// True when some of the tiles, each used at most once, spell the word.
    [[nodiscard]] static bool spells(const std::string& word, const std::vector<std::string>& tiles) {
        return spelling(word, tiles).has_value();
    }
    /// The indices of tiles that spell the word, in the word's order; nothing when none do.
    [[nodiscard]] static std::optional<std::vector<std::size_t>> spelling(const std::string& word,
                                                                         const std::vector<std::string>& tiles);
    /// The tiles of a word puzzle, "W0" to "W13" in order (missing or non-string ones as "").
    [[nodiscard]] static std::vector<std::string> tiles(const rapidjson::Value& stage);
    /// True for a picture name that stays inside the image folder: not absolute, no ".." segment.
    [[nodiscard]] static bool staysInside(const std::string& name);
    /// True when the game takes the picture name as an address to download.
    [[nodiscard]] static bool namesAddress(const std::string& name);
};

}  // namespace vornik::tools
