#pragma once
// Reading a JSON document that comes from outside (the server or a resource file) without
// letting its size or shape crash the game.

#include <cstddef>
#include <string_view>

#include <rapidjson/document.h>

class JsonDocument {
public:
    JsonDocument() = delete;

    /// Larger documents are refused before any parsing.
    static constexpr std::size_t kMaxBytes = 32u * 1024u * 1024u;
    /// Deeper nesting of arrays and objects is refused before any DOM is built (the DOM's
    /// destructor recurses once per level).
    static constexpr int kMaxDepth = 64;

    /// Parses the text into the document with the iterative parser; the top level must be an
    /// object. On a refused or unparseable text logs "parse error!!", leaves the document an empty object and
    /// returns false.
    [[nodiscard]] static bool parse(std::string_view text, rapidjson::Document& document);

    /// True when no array or object in the text is nested deeper than maxDepth levels
    /// (brackets inside strings do not count).
    static bool isNestingWithin(std::string_view text, int maxDepth);

    /// The text up to its first zero byte, the part of a body that is the document.
    static std::string_view untilFirstZero(std::string_view bytes);
};
