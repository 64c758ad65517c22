#pragma once
// The text of a JSON document as the game reads it, before and beside the parse: where the
// document starts (after a UTF-8 byte-order mark) and ends (at its first zero byte), bytes
// that are not UTF-8, the line and column of a byte, and why a text that does not parse is
// not JSON, in the words an editor uses, at the character that is wrong. The content checker
// reads documents through the same functions, so what it passes is what the game reads.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class JsonText {
public:
    JsonText() = delete;

    /// Line and column an editor shows, both counting from 1; columns count characters.
    struct Position {
        int line = 1;
        int column = 1;
    };

    /// A place in a text and what is wrong there.
    struct Fault {
        std::size_t offset = 0;
        std::string reason;
    };

    /// The bytes of the UTF-8 byte-order mark some editors write at the start of a file.
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    /// U+FFFD, shown in place of bytes that are not UTF-8.
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

    /// The length of the byte-order mark the text starts with: 3, or 0 when it has none.
    static std::size_t byteOrderMarkLength(std::string_view text);

    /// The offset of the first byte that does not belong to a well-formed UTF-8 character
    /// (RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF); npos when all do.
    /// Runs of ASCII are passed over a word at a time: a valid text costs one quick pass.
    static std::size_t firstInvalidUtf8(std::string_view text);

    /// The offsets of every byte that is not part of a well-formed UTF-8 character.
    static std::vector<std::size_t> invalidUtf8(std::string_view text);

    /// The text with each byte that is not part of a well-formed character replaced by U+FFFD.
    static std::string replacingInvalidUtf8(std::string_view text);

    /// The line and column of the byte at offset (past the end: the end).
    static Position positionOf(std::string_view text, std::size_t offset);

    /// The first place where the text is not one JSON value, in an editor's words (a trailing
    /// comma, a comment, a missing comma, a key not in double quotes, a raw control character
    /// or line break in a string, a string or bracket never closed, pointed at where it
    /// opened, text after the document, ...); nothing when the text is well-formed JSON.
    static std::optional<Fault> syntaxFault(std::string_view text);
};

}  // namespace game
