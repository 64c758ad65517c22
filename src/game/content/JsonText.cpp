#include "game/content/JsonText.h"

#include <cstdint>
#include <cstring>

#include <fmt/format.h>

namespace game {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 character at the start of the bytes, 0 for none.
std::size_t characterLength(const unsigned char* p, std::size_t left) {
    const unsigned char lead = p[0];
    if (lead < 0x80) return 1;
    if (lead < 0xC2) return 0;  // a continuation byte, or the lead of an overlong pair
    if (lead < 0xE0) return left >= 2 && isContinuation(p[1]) ? 2 : 0;
    if (lead < 0xF0) {
        if (left < 3 || !isContinuation(p[1]) || !isContinuation(p[2])) return 0;
        if (lead == 0xE0 && p[1] < 0xA0) return 0;  // overlong
        if (lead == 0xED && p[1] > 0x9F) return 0;  // a surrogate
        return 3;
    }
    if (lead > 0xF4) return 0;
    if (left < 4 || !isContinuation(p[1]) || !isContinuation(p[2]) || !isContinuation(p[3])) return 0;
    if (lead == 0xF0 && p[1] < 0x90) return 0;  // overlong
    if (lead == 0xF4 && p[1] > 0x8F) return 0;  // above U+10FFFF
    return 4;
}

}  // namespace

std::size_t JsonText::byteOrderMarkLength(std::string_view text) {
    return text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

std::size_t JsonText::firstInvalidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        // Two words of ASCII at a time: most of a document is keys, numbers and punctuation.
        if (i + 16 <= size) {
            std::uint64_t a;
            std::uint64_t b;
            std::memcpy(&a, bytes + i, 8);
            std::memcpy(&b, bytes + i + 8, 8);
            if (((a | b) & kHighBits) == 0) {
                i += 16;
                continue;
            }
        }
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        // Three-byte characters (kana, kanji) are the common non-ASCII ones: checked inline.
        const unsigned char lead = bytes[i];
        if (lead >= 0xE1 && lead <= 0xEC && i + 3 <= size && isContinuation(bytes[i + 1]) &&
            isContinuation(bytes[i + 2])) {
            i += 3;
            continue;
        }
        const std::size_t length = characterLength(bytes + i, size - i);
        if (length == 0) return i;
        i += length;
    }
    return std::string_view::npos;
}

std::vector<std::size_t> JsonText::invalidUtf8(std::string_view text) {
    std::vector<std::size_t> offsets;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = firstInvalidUtf8(text); i < text.size();) {
        const std::size_t length = characterLength(bytes + i, text.size() - i);
        if (length == 0) {
            offsets.push_back(i);
            ++i;
        } else {
            i += length;
        }
    }
    return offsets;
}

std::string JsonText::replacingInvalidUtf8(std::string_view text) {
    std::string replaced;
    replaced.reserve(text.size() + 16);
    std::size_t from = 0;
    for (const std::size_t offset : invalidUtf8(text)) {
        replaced.append(text.substr(from, offset - from));
        replaced.append(kReplacement);
        from = offset + 1;
    }
    replaced.append(text.substr(std::min(from, text.size())));
    return replaced;
}

JsonText::Position JsonText::positionOf(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    Position position;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++position.line;
            position.column = 1;
        } else if (!isContinuation(byte)) {
            ++position.column;
        }
    }
    return position;
}

namespace {

// A scanner over the whole grammar that stops at the first fault and says what an author
// would fix. It runs only on texts the parser has already refused.
class SyntaxScanner {
public:
    explicit SyntaxScanner(std::string_view text) : text_(text) {}

    std::optional<JsonText::Fault> fault() {
        skipBlank();
        if (at_ >= text_.size()) return faultAt(0, "the document is empty: it must be one object, {...}");
        if (!value()) return fault_;
        skipBlank();
        if (fault_) return fault_;
        if (at_ < text_.size()) {
            return faultAt(at_, "text after the end of the document: the document is one value, remove what follows it");
        }
        return std::nullopt;
    }

private:
    struct Opened {
        char bracket;
        std::size_t offset;
    };

    std::optional<JsonText::Fault> faultAt(std::size_t offset, std::string reason) {
        fault_ = JsonText::Fault{offset, std::move(reason)};
        return fault_;
    }
    bool fail(std::size_t offset, std::string reason) {
        faultAt(offset, std::move(reason));
        return false;
    }

    std::string placeOf(std::size_t offset) const {
        const JsonText::Position position = JsonText::positionOf(text_, offset);
        return fmt::format("line {}, column {}", position.line, position.column);
    }

    char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

    // Blanks between tokens; a comment there is the fault.
    void skipBlank() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++at_;
            } else {
                if (c == '/' && !fault_ && at_ + 1 < text_.size() && (text_[at_ + 1] == '/' || text_[at_ + 1] == '*')) {
                    faultAt(at_, "comments are not allowed in JSON: remove the comment");
                }
                return;
            }
        }
    }

    // Walks one value and everything inside it, with a stack of the open brackets.
    bool value() {
        std::vector<Opened> open;
        for (;;) {
            skipBlank();
            if (fault_) return false;
            // A value is due here.
            const std::size_t start = at_;
            const char c = peek();
            if (c == '{' || c == '[') {
                open.push_back({c, at_++});
                skipBlank();
                if (fault_) return false;
                const char next = peek();
                if ((c == '{' && next == '}') || (c == '[' && next == ']')) {
                    ++at_;
                    open.pop_back();
                } else if (c == '{') {
                    if (!key(open.back())) return false;
                    continue;
                } else {
                    if (at_ >= text_.size()) return unclosed(open.back());
                    continue;
                }
            } else if (!scalar(start, open)) {
                return false;
            }
            // After a value: the end of the document, a separator or a closing bracket.
            for (;;) {
                if (open.empty()) return true;
                skipBlank();
                if (fault_) return false;
                const Opened& inner = open.back();
                const char closing = inner.bracket == '{' ? '}' : ']';
                const char next = peek();
                if (next == closing) {
                    ++at_;
                    open.pop_back();
                    continue;
                }
                if (at_ >= text_.size()) return unclosed(inner);
                if (next == ',') {
                    const std::size_t comma = at_++;
                    skipBlank();
                    if (fault_) return false;
                    if (peek() == '}' || peek() == ']') {
                        return fail(comma, fmt::format("trailing comma: remove the ',' before '{}'", peek()));
                    }
                    if (at_ >= text_.size()) return unclosed(inner);
                    if (inner.bracket == '{' && !key(inner)) return false;
                    break;
                }
                if (next == '}' || next == ']') {
                    return fail(at_, fmt::format("'{}' does not close the '{}' opened at {}", next, inner.bracket,
                                                 placeOf(inner.offset)));
                }
                if (next == ':' && inner.bracket == '[') {
                    return fail(at_, "':' inside a list: a list holds values separated by ',', members belong in {...}");
                }
                return fail(at_, inner.bracket == '{' ? "missing ',' between this member and the one before"
                                                      : "missing ',' between this element and the one before");
            }
        }
    }

    bool unclosed(const Opened& opened) {
        return fail(opened.offset, fmt::format("this '{}' is never closed: add '{}' where it ends", opened.bracket,
                                               opened.bracket == '{' ? '}' : ']'));
    }

    // A member's key and its ':'; the value follows.
    bool key(const Opened& object) {
        skipBlank();
        if (fault_) return false;
        const char c = peek();
        if (c == '"') {
            if (!string()) return false;
        } else if (c == '\'') {
            return fail(at_, "key in single quotes: JSON keys are written in double quotes, \"name\"");
        } else if (at_ >= text_.size()) {
            return unclosed(object);
        } else if (isWordCharacter(c)) {
            return fail(at_, fmt::format("key {} not in quotes: JSON keys are written in double quotes, \"{}\"", word(at_),
                                         word(at_)));
        } else {
            return fail(at_, fmt::format("a key in double quotes is due here, not '{}'", character(at_)));
        }
        skipBlank();
        if (fault_) return false;
        if (peek() != ':') {
            if (at_ >= text_.size()) return unclosed(object);
            return fail(at_, "missing ':' after the key");
        }
        ++at_;
        return true;
    }

    bool scalar(std::size_t start, const std::vector<Opened>& open) {
        const char c = peek();
        if (c == '"') return string();
        if (c == '-' || (c >= '0' && c <= '9')) return number();
        if (c == '\'') return fail(at_, "text in single quotes: JSON strings are written in double quotes");
        if (at_ >= text_.size()) return open.empty() ? fail(start, "the document is empty") : unclosed(open.back());
        if (c == ',' || c == '}' || c == ']') return fail(at_, fmt::format("a value is missing before '{}'", c));
        if (isWordCharacter(c)) {
            const std::string_view name = word(at_);
            if (name == "true" || name == "false" || name == "null") {
                at_ += name.size();
                return true;
            }
            return fail(at_, fmt::format("unknown word {}: a value is a string in double quotes, a number, an object, "
                                         "a list, true, false or null",
                                         name));
        }
        return fail(at_, fmt::format("a value is due here, not '{}'", character(at_)));
    }

    bool string() {
        const std::size_t opened = at_++;
        while (at_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                return true;
            }
            if (c == '\n' || c == '\r') {
                return fail(opened, "this string is not closed before the end of its line: end it with '\"' (a line "
                                    "break inside a string is written \\n)");
            }
            if (c < 0x20) {
                return fail(at_, c == '\t' ? std::string("raw tab in a string: write it as \\t")
                                           : fmt::format("raw control character U+{:04X} in a string: write it as \\u{:04x}", c, c));
            }
            if (c == '\\') {
                if (!escape()) return false;
                continue;
            }
            ++at_;
        }
        return fail(opened, "this string is never closed: end it with '\"'");
    }

    bool escape() {
        const std::size_t backslash = at_++;
        const char c = peek();
        if (std::string_view("\"\\/bfnrt").find(c) != std::string_view::npos && c != '\0') {
            ++at_;
            return true;
        }
        if (c != 'u') {
            return fail(backslash, fmt::format("unknown escape \\{}: a backslash is written \\\\", at_ < text_.size() ? character(at_) : ""));
        }
        ++at_;
        const auto unit = hexUnit();
        if (!unit) return fail(backslash, "\\u must be followed by four hexadecimal digits");
        if (*unit >= 0xD800 && *unit <= 0xDBFF) {
            // The first half of a character above U+FFFF: its second half must follow.
            if (peek() == '\\' && at_ + 1 < text_.size() && text_[at_ + 1] == 'u') {
                at_ += 2;
                const auto low = hexUnit();
                if (low && *low >= 0xDC00 && *low <= 0xDFFF) return true;
            }
            return fail(backslash, "\\ud800 to \\udbff must be followed by a second half, \\udc00 to \\udfff");
        }
        return true;
    }

    std::optional<unsigned> hexUnit() {
        unsigned unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = peek();
            unsigned digit = 0;
            if (c >= '0' && c <= '9') {
                digit = static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = static_cast<unsigned>(c - 'A' + 10);
            } else {
                return std::nullopt;
            }
            unit = unit * 16 + digit;
            ++at_;
        }
        return unit;
    }

    bool number() {
        const std::size_t start = at_;
        if (peek() == '-') ++at_;
        if (peek() == '0') {
            ++at_;
            if (isDigit(peek())) return fail(start, fmt::format("the number {} starts with 0: write it without the leading zero", word(start)));
        } else if (isDigit(peek())) {
            while (isDigit(peek())) ++at_;
        } else {
            return fail(start, fmt::format("{} is not a number", word(start)));
        }
        if (peek() == '.') {
            ++at_;
            if (!isDigit(peek())) return fail(start, fmt::format("the number {} needs a digit after its '.'", word(start)));
            while (isDigit(peek())) ++at_;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++at_;
            if (peek() == '+' || peek() == '-') ++at_;
            if (!isDigit(peek())) return fail(start, fmt::format("the number {} needs digits after its exponent", word(start)));
            while (isDigit(peek())) ++at_;
        }
        if (isWordCharacter(peek()) || peek() == '.') return fail(start, fmt::format("{} is not a number", word(start)));
        return true;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static bool isWordCharacter(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
               c == '+' || c == '-' || c == '.';
    }
    // The run of word characters from offset, as the author wrote it (at most 40 bytes).
    std::string_view word(std::size_t offset) const {
        std::size_t end = offset;
        while (end < text_.size() && end - offset < 40 && isWordCharacter(text_[end])) ++end;
        return text_.substr(offset, std::max<std::size_t>(end - offset, 1));
    }
    // The whole character at offset, however many bytes it takes.
    std::string_view character(std::size_t offset) const {
        std::size_t end = offset + 1;
        while (end < text_.size() && isContinuation(static_cast<unsigned char>(text_[end]))) ++end;
        return text_.substr(offset, end - offset);
    }

    std::string_view text_;
    std::size_t at_ = 0;
    std::optional<JsonText::Fault> fault_;
};

}  // namespace

std::optional<JsonText::Fault> JsonText::syntaxFault(std::string_view text) { return SyntaxScanner(text).fault(); }

}  // namespace game
