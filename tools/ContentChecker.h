// Checks a content document against what the game reads from it and against the art
// description the generator draws from, so that every demo riddle is really solvable.
#pragma once

#include <rapidjson/document.h>

#include <string>
#include <vector>

namespace vornik::tools {

class ContentChecker {
public:
    /// Every problem found, one readable line each; empty when the content is sound.
    /// `art` may be null: then only the document's own consistency is checked.
    [[nodiscard]] static std::vector<std::string> check(const rapidjson::Value& document, const rapidjson::Value* art);
};

}  // namespace vornik::tools
