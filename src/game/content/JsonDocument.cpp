#include "content/JsonDocument.h"

#include <rapidjson/error/en.h>

#include "engine/core/Log.h"

bool JsonDocument::isNestingWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > maxDepth) return false;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

std::string_view JsonDocument::untilFirstZero(std::string_view bytes) {
    const auto zero = bytes.find('\0');
    return zero == std::string_view::npos ? bytes : bytes.substr(0, zero);
}

bool JsonDocument::parse(std::string_view text, rapidjson::Document& document) {
    document.SetObject();
    if (text.size() > kMaxBytes) {
        engine::log("parse error!! document of {} bytes is over the limit of {}", text.size(), kMaxBytes);
        return false;
    }
    if (!isNestingWithin(text, kMaxDepth)) {
        engine::log("parse error!! document nested deeper than {} levels", kMaxDepth);
        return false;
    }
    rapidjson::Document parsed;
    parsed.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (parsed.HasParseError()) {
        engine::log("parse error!! {} at offset {}", rapidjson::GetParseError_En(parsed.GetParseError()),
                    parsed.GetErrorOffset());
        return false;
    }
    if (!parsed.IsObject()) {
        engine::log("parse error!! the document is not an object");
        return false;
    }
    document.Swap(parsed);
    return true;
}
