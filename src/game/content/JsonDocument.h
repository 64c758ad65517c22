#pragma once
// Reading a JSON document that comes from outside (the server or a resource file) without
// letting its size or shape crash the game.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <rapidjson/document.h>
#include <rapidjson/reader.h>

#include "game/content/JsonText.h"

namespace game {

/// Where a document's text comes from, for the log lines about it.
struct DocumentOrigin {
    /// The file name the log lines give ("data.json:LINE:COLUMN: reason").
    std::string_view name = "document";
    /// The text as it was before the parse changed it, asked for only when the parse fails,
    /// to say where and why; without it the log gives the parser's own words.
    std::function<std::string()> original;
};

class JsonDocument {
public:
    JsonDocument() = delete;

    /// Larger documents are refused before any parsing.
    static constexpr std::size_t kMaxBytes = 32u * 1024u * 1024u;
    /// Deeper nesting of arrays and objects is refused while parsing, before the tree holds
    /// more levels than that (walking and destroying a tree recurses once per level).
    static constexpr int kMaxDepth = 64;

    using Origin = DocumentOrigin;

    /// Why the game does not read a document, at the character that is wrong.
    struct Refusal {
        JsonText::Position position;
        std::string reason;
        /// Whether the text is not JSON (rather than too large, too deep or not an object).
        bool syntax = false;
        /// "NAME:LINE:COLUMN: reason", the form editors and compilers use.
        [[nodiscard]] std::string line(std::string_view name) const;
        /// The content checker's line: "NAME:LINE:COLUMN: error: (document): [syntax error: ]reason".
        [[nodiscard]] std::string checkerLine(std::string_view name) const;
    };

    /// Parses the text, up to its first zero byte, into the document with the iterative
    /// parser; the top level must be an object. A UTF-8 byte-order mark at the start is passed
    /// over; bytes that are not UTF-8 are logged and read as U+FFFD. The text is parsed in
    /// place: it is changed, and the document's strings point into it, so it must outlive the
    /// document. On a refused or unparseable text logs "parse error!!" with the place and the
    /// reason, leaves the document an empty object and returns false.
    [[nodiscard]] static bool parseInPlace(std::string& text, rapidjson::Document& document, const Origin& origin = {});

    /// The same parse handing each value to the handler as the parser meets it (RapidJSON's
    /// handler interface), with no tree built. The strings the handler is given point into
    /// the text. On a refused or unparseable text, or one whose top level is not an object,
    /// logs "parse error!!" and returns false; the handler may then have seen part of it.
    template <class Handler>
    [[nodiscard]] static bool readInPlace(std::string& text, Handler& handler, const Origin& origin = {});

    /// Why the game would refuse the text (too large, nested too deep, not JSON, not an
    /// object), or nothing when it reads it. Reads the text as the parse does: up to its
    /// first zero byte, after a byte-order mark, with U+FFFD for bytes that are not UTF-8.
    [[nodiscard]] static std::optional<Refusal> refusalOf(std::string_view text);

    /// The text as the parse reads it: up to its first zero byte, without a byte-order mark,
    /// with U+FFFD for bytes that are not UTF-8. Positions in it are the ones the log gives.
    [[nodiscard]] static std::string readableText(std::string_view text);

    /// The text up to its first zero byte, the part of a body that is the document.
    static std::string_view untilFirstZero(std::string_view bytes);

private:
    /// Hands the parser's events on and stops the parse as soon as an array or object opens
    /// one level deeper than allowed.
    template <class Handler>
    class DepthLimited;

    /// False, logged, for a text over the size limit.
    // These three run once per parse and stay out of the parse loop that callers build into
    // their handlers, which they would only make larger.
    [[gnu::noinline]] static bool acceptsSize(const std::string& text, const Origin& origin);
    /// Where the parse starts: past a byte-order mark. Bytes that are not UTF-8, before the
    /// first zero byte, are logged at their place and replaced by U+FFFD.
    [[gnu::noinline]] static std::size_t prepare(std::string& text, const Origin& origin);
    /// Whether a finished parse gave a document; logs why not.
    [[gnu::noinline]] static bool accepted(const rapidjson::ParseResult& result, bool tooDeep, bool rootIsObject,
                                           const Origin& origin);
};

template <class Handler>
class JsonDocument::DepthLimited {
public:
    explicit DepthLimited(Handler& handler) : handler_(handler) {}

    bool tooDeep() const { return tooDeep_; }
    bool rootIsObject() const { return rootIsObject_; }

    bool Null() { return handler_.Null(); }
    bool Bool(bool b) { return handler_.Bool(b); }
    bool Int(int i) { return handler_.Int(i); }
    bool Uint(unsigned u) { return handler_.Uint(u); }
    bool Int64(std::int64_t i) { return handler_.Int64(i); }
    bool Uint64(std::uint64_t u) { return handler_.Uint64(u); }
    bool Double(double d) { return handler_.Double(d); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool copy) {
        return handler_.RawNumber(text, length, copy);
    }
    bool String(const char* text, rapidjson::SizeType length, bool copy) {
        return handler_.String(text, length, copy);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool copy) { return handler_.Key(text, length, copy); }
    bool StartObject() {
        rootIsObject_ = rootIsObject_ || depth_ == 0;
        return enter() && handler_.StartObject();
    }
    bool EndObject(rapidjson::SizeType members) {
        --depth_;
        return handler_.EndObject(members);
    }
    bool StartArray() { return enter() && handler_.StartArray(); }
    bool EndArray(rapidjson::SizeType elements) {
        --depth_;
        return handler_.EndArray(elements);
    }

private:
    bool enter() {
        tooDeep_ = ++depth_ > kMaxDepth;
        return !tooDeep_;
    }

    Handler& handler_;
    int depth_ = 0;
    bool tooDeep_ = false;
    bool rootIsObject_ = false;
};

template <class Handler>
bool JsonDocument::readInPlace(std::string& text, Handler& handler, const Origin& origin) {
    if (!acceptsSize(text, origin)) return false;
    const std::size_t start = prepare(text, origin);
    DepthLimited<Handler> limited(handler);
    rapidjson::InsituStringStream stream(text.data() + start);
    rapidjson::Reader reader;
    const rapidjson::ParseResult result =
        reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseInsituFlag>(stream, limited);
    return accepted(result, limited.tooDeep(), limited.rootIsObject(), origin);
}

}  // namespace game
