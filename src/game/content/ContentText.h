#pragma once
// A text of the content (a name, a question, a page): a view into the content document's text,
// which it keeps alive, or its own copy when it is set from anywhere else. Reading a document
// makes no copy of its texts, and no copy of a record, however long kept, points at freed
// text.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>

namespace game {

class ContentText {
public:
    /// A text whose parts keep it alive: a document's text, parsed in place.
    class Source;

    ContentText() = default;
    /// Holds its own copy of the text.
    ContentText(std::string text);  // NOLINT(google-explicit-constructor): set like a string
    ContentText(const char* text) : ContentText(std::string(text)) {}  // NOLINT(google-explicit-constructor)
    // Copies, moves and ends are inline: records of a long stage list make millions of them
    // while the lists grow and go.
    ContentText(const ContentText& other) noexcept : owner_(other.owner_), offset_(other.offset_), size_(other.size_) {
        if (owner_ != nullptr) owner_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    ContentText(ContentText&& other) noexcept
        : owner_(std::exchange(other.owner_, nullptr)),
          offset_(std::exchange(other.offset_, 0)),
          size_(std::exchange(other.size_, 0)) {}
    ContentText& operator=(ContentText other) noexcept {
        std::swap(owner_, other.owner_);
        std::swap(offset_, other.offset_);
        std::swap(size_, other.size_);
        return *this;
    }
    ~ContentText() {
        if (owner_ != nullptr) release(owner_);
    }

    std::string_view view() const {
        return owner_ == nullptr ? std::string_view() : std::string_view(owner_->text.data() + offset_, size_);
    }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }  // NOLINT(google-explicit-constructor)
    operator std::string() const { return str(); }        // NOLINT(google-explicit-constructor)

    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const char* data() const { return view().data(); }

    friend bool operator==(const ContentText& text, std::string_view other) { return text.view() == other; }
    friend std::ostream& operator<<(std::ostream& out, const ContentText& text) { return out << text.view(); }

private:
    // The text, counted by the texts and the source that hold it. The texts are 16 bytes, half
    // a string: a long stage list holds hundreds of thousands.
    struct Shared {
        std::atomic<std::uint64_t> holders{1};
        std::string text;
    };

    /// A text holding one count its source has already taken for it.
    ContentText(Shared* owner, std::size_t offset, std::size_t size)
        : owner_(owner), offset_(static_cast<std::uint32_t>(offset)), size_(static_cast<std::uint32_t>(size)) {}
    /// Gives back that many counts of a held text, and frees it when they were the last.
    static void release(Shared* owner, std::uint64_t counts = 1);

    Shared* owner_ = nullptr;
    std::uint32_t offset_ = 0;
    std::uint32_t size_ = 0;
};

class ContentText::Source {
public:
    /// Texts of up to 4 GiB; longer ones are cut there.
    explicit Source(std::string text);
    Source(const Source&) = delete;
    Source& operator=(const Source&) = delete;
    ~Source();

    /// The text, to be parsed in place before parts are taken from it.
    std::string& text() { return shared_->text; }
    /// A text of the part, which must lie inside text(); it keeps the whole text alive.
    ContentText part(std::string_view piece) {
        // An empty part needs nothing kept alive.
        if (piece.empty()) return {};
        ++handedOut_;
        return ContentText(shared_, static_cast<std::size_t>(piece.data() - shared_->text.data()), piece.size());
    }

private:
    // Reading a document takes a part for nearly every string in it: the source holds a large
    // stock of counts and hands one to each part with a plain increment instead of an atomic
    // one, and gives back the rest when it goes. Parts dropped meanwhile give theirs back as
    // usual; the stock cannot run out, so they never free the text under the source.
    static constexpr std::uint64_t kStock = std::uint64_t{1} << 62;

    Shared* shared_;
    std::uint64_t handedOut_ = 0;
};

}  // namespace game

template <>
struct fmt::formatter<game::ContentText> : fmt::formatter<std::string_view> {
    template <class FormatContext>
    auto format(const game::ContentText& text, FormatContext& context) const {
        return fmt::formatter<std::string_view>::format(text.view(), context);
    }
};
