#pragma once
// Reading a JSON document that comes from outside (the server or a resource file) without
// letting its size or shape crash the game.

#include <cstddef>
#include <string>
#include <string_view>

#include <rapidjson/document.h>

namespace game {

class JsonDocument {
public:
    JsonDocument() = delete;

    /// Larger documents are refused before any parsing.
    static constexpr std::size_t kMaxBytes = 32u * 1024u * 1024u;
    /// Deeper nesting of arrays and objects is refused while parsing, before the tree holds
    /// more levels than that (walking and destroying a tree recurses once per level).
    static constexpr int kMaxDepth = 64;

    /// Parses the text, up to its first zero byte, into the document with the iterative
    /// parser; the top level must be an object. The text is parsed in place: it is changed,
    /// and the document's strings point into it, so it must outlive the document. On a
    /// refused or unparseable text logs "parse error!!", leaves the document an empty object
    /// and returns false.
    [[nodiscard]] static bool parseInPlace(std::string& text, rapidjson::Document& document);

    /// The text up to its first zero byte, the part of a body that is the document.
    static std::string_view untilFirstZero(std::string_view bytes);
};

}  // namespace game
