#pragma once
// A text of the content (a name, a question, a page): a view into the content document's text,
// which it keeps alive, or its own copy when it is set from anywhere else. Reading a document
// makes no copy of its texts, and no copy of a record, however long kept, points at freed
// text.

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace game {

class ContentText {
public:
    ContentText() = default;
    /// Holds its own copy of the text.
    ContentText(std::string text);  // NOLINT(google-explicit-constructor): set like a string
    ContentText(const char* text) : ContentText(std::string(text)) {}  // NOLINT(google-explicit-constructor)
    /// Part of a document text, kept alive as long as any copy of this.
    ContentText(const std::shared_ptr<const std::string>& document, std::string_view part)
        : storage_(document), text_(part) {}

    std::string_view view() const { return text_; }
    std::string str() const { return std::string(text_); }
    operator std::string_view() const { return text_; }  // NOLINT(google-explicit-constructor)
    operator std::string() const { return str(); }       // NOLINT(google-explicit-constructor)

    bool empty() const { return text_.empty(); }
    std::size_t size() const { return text_.size(); }
    const char* data() const { return text_.data(); }

    friend bool operator==(const ContentText& text, std::string_view other) { return text.text_ == other; }
    friend std::ostream& operator<<(std::ostream& out, const ContentText& text) { return out << text.text_; }

private:
    std::shared_ptr<const std::string> storage_;
    std::string_view text_;
};

}  // namespace game

template <>
struct fmt::formatter<game::ContentText> : fmt::formatter<std::string_view> {
    template <class FormatContext>
    auto format(const game::ContentText& text, FormatContext& context) const {
        return fmt::formatter<std::string_view>::format(text.view(), context);
    }
};
