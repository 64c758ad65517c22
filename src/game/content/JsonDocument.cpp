/*
 * Checks and parses JSON text that may be too large, too deep, malformed or not an object. A read
 * goes through acceptsSize, then prepare, then the in-place parse behind the depth limiter, and
 * ends in accepted, which alone decides success and logs the failure. Because that parse
 * overwrites its text, the explanation of a failure comes from refusalOf, which parses an
 * untouched copy again without keeping any values. parseInPlace adds the building of a tree on top
 * of the same read.
 */
#include "game/content/JsonDocument.h"

#include <rapidjson/error/en.h>

#include "engine/core/Log.h"

namespace game {

namespace {

std::string tooLarge(std::size_t bytes) {
    return fmt::format("the document is {} bytes, over the limit of {}: it is not read", bytes, JsonDocument::kMaxBytes);
}

std::string tooDeep() {
    return fmt::format("arrays and objects nest deeper than {} levels here: the document is not read",
                       JsonDocument::kMaxDepth);
}

constexpr const char* kNotAnObject = "the document is not an object: it must be one object, {...}";

// The first character that is not blank, where a document's value starts.
std::size_t firstNonBlank(std::string_view text) {
    const std::size_t found = text.find_first_not_of(" \t\r\n");
    return found == std::string_view::npos ? 0 : found;
}

}  // namespace

// Cuts where the parser's zero-terminated streams would stop: "{}", a zero byte and more text give
// just "{}".
std::string_view JsonDocument::untilFirstZero(std::string_view bytes) {
    const auto zero = bytes.find('\0');
    return zero == std::string_view::npos ? bytes : bytes.substr(0, zero);
}

std::string JsonDocument::Refusal::line(std::string_view name) const {
    return fmt::format("{}:{}:{}: {}", name, position.line, position.column, reason);
}

std::string JsonDocument::Refusal::checkerLine(std::string_view name) const {
    return fmt::format("{}:{}:{}: error: (document): {}{}", name, position.line, position.column,
                       syntax ? "syntax error: " : "", reason);
}

bool JsonDocument::acceptsSize(const std::string& text, const Origin& origin) {
    if (text.size() <= kMaxBytes) return true;
    engine::log("parse error!! {}: {}", origin.name, tooLarge(text.size()));
    return false;
}

// The text may be reassigned here, so a pointer into it must be taken only after this call. The
// returned offset stays right because the byte-order mark is kept in front of the replaced text.
std::size_t JsonDocument::prepare(std::string& text, const Origin& origin) {
    const std::size_t start = JsonText::byteOrderMarkLength(text);
    const std::string_view document(text.data() + start, text.size() - start);
    const std::size_t invalid = JsonText::firstInvalidUtf8(document);
    // A bad byte behind the first zero byte does not matter, since the parse never reaches it.
    if (invalid == std::string_view::npos || document.substr(0, invalid).find('\0') != std::string_view::npos) {
        return start;
    }
    // The position is taken before the replacement, which changes the length of the text and so
    // shifts later offsets.
    const JsonText::Position at = JsonText::positionOf(document, invalid);
    engine::log("{}:{}:{}: bytes that are not UTF-8 (the file must be saved as UTF-8); they read as U+FFFD", origin.name,
                at.line, at.column);
    text = text.substr(0, start) + JsonText::replacingInvalidUtf8(document);
    return start;
}

bool JsonDocument::accepted(const rapidjson::ParseResult& result, bool deep, bool rootIsObject, const Origin& origin) {
    if (!deep && !result.IsError() && rootIsObject) return true;
    // The parse in place has already unescaped and cut strings inside its buffer, so places in
    // that buffer no longer match what the author wrote.
    if (origin.original) {
        if (const auto refusal = refusalOf(origin.original())) {
            engine::log("parse error!! {}", refusal->line(origin.name));
            return false;
        }
    }
    // Depth comes before the parser's error: the limiter stops the parse by returning false, which
    // the parser reports only as a termination. This part also serves when refusalOf finds nothing
    // wrong, as when the handler itself stopped the parse.
    if (deep) {
        engine::log("parse error!! {}: {}", origin.name, tooDeep());
    } else if (result.IsError()) {
        engine::log("parse error!! {}: {} at offset {}", origin.name, rapidjson::GetParseError_En(result.Code()),
                    result.Offset());
    } else {
        engine::log("parse error!! {}: {}", origin.name, kNotAnObject);
    }
    return false;
}

std::string JsonDocument::readableText(std::string_view text) {
    std::string_view document = untilFirstZero(text);
    document.remove_prefix(JsonText::byteOrderMarkLength(document));
    if (JsonText::firstInvalidUtf8(document) == std::string_view::npos) return std::string(document);
    return JsonText::replacingInvalidUtf8(document);
}

std::optional<JsonDocument::Refusal> JsonDocument::refusalOf(std::string_view text) {
    if (text.size() > kMaxBytes) return Refusal{{}, tooLarge(text.size())};
    const std::string readable = readableText(text);
    rapidjson::BaseReaderHandler<> ignore;
    DepthLimited<rapidjson::BaseReaderHandler<>> limited(ignore);
    rapidjson::StringStream stream(readable.c_str());
    rapidjson::Reader reader;
    const rapidjson::ParseResult result = reader.Parse<rapidjson::kParseIterativeFlag>(stream, limited);
    // Tested first because a parse stopped for depth also carries an error code.
    if (limited.tooDeep()) return Refusal{JsonText::positionOf(readable, result.Offset()), tooDeep()};
    if (result.IsError()) {
        // The scanner's wording is preferred. It checks grammar and not number range, so for a
        // value such as 1e999 it finds no fault and the parser's own message is used.
        if (auto fault = JsonText::syntaxFault(readable)) {
            return Refusal{JsonText::positionOf(readable, fault->offset), std::move(fault->reason), true};
        }
        return Refusal{JsonText::positionOf(readable, result.Offset()), rapidjson::GetParseError_En(result.Code()), true};
    }
    if (!limited.rootIsObject()) return Refusal{JsonText::positionOf(readable, firstNonBlank(readable)), kNotAnObject};
    return std::nullopt;
}

// Populate takes over the root value only when the generator returns true, and it returns the
// document, not the outcome; hence the captured flag.
bool JsonDocument::parseInPlace(std::string& text, rapidjson::Document& document, const Origin& origin) {
    document.SetObject();
    bool read = false;
    auto generator = [&](rapidjson::Document& target) { return read = readInPlace(text, target, origin); };
    // A document that is not read is left as it was: the empty object set above.
    document.Populate(generator);
    return read;
}

}  // namespace game
