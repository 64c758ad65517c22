/*
 * Checks a document's size before the parse and gives the verdict on depth, syntax and top level
 * after it, with parseInPlace building the tree by running readInPlace as the generator that fills
 * the document.
 */
#include "game/content/JsonDocument.h"

#include <rapidjson/error/en.h>

#include "engine/core/Log.h"

namespace game {

std::string_view JsonDocument::untilFirstZero(std::string_view bytes) {
    const auto zero = bytes.find('\0');
    return zero == std::string_view::npos ? bytes : bytes.substr(0, zero);
}

bool JsonDocument::acceptsSize(const std::string& text) {
    if (text.size() <= kMaxBytes) return true;
    engine::log("parse error!! document of {} bytes is over the limit of {}", text.size(), kMaxBytes);
    return false;
}

// Depth comes first because stopping the handler also makes the parser report a termination error,
// which would hide the real reason. The top level is judged last, once the parse is known to have
// succeeded.
bool JsonDocument::accepted(const rapidjson::ParseResult& result, bool tooDeep, bool rootIsObject) {
    if (tooDeep) {
        engine::log("parse error!! document nested deeper than {} levels", kMaxDepth);
        return false;
    }
    if (result.IsError()) {
        engine::log("parse error!! {} at offset {}", rapidjson::GetParseError_En(result.Code()), result.Offset());
        return false;
    }
    if (!rootIsObject) {
        engine::log("parse error!! the document is not an object");
        return false;
    }
    return true;
}

bool JsonDocument::parseInPlace(std::string& text, rapidjson::Document& document) {
    document.SetObject();
    bool read = false;
    auto generator = [&](rapidjson::Document& target) { return read = readInPlace(text, target); };
    // A document that is not read is left as it was: the empty object set above.
    document.Populate(generator);
    return read;
}

}  // namespace game
