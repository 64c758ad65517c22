#include "game/content/ContentText.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace game {

namespace {

constexpr std::size_t kMaxSize = std::numeric_limits<std::uint32_t>::max();

}  // namespace

ContentText::ContentText(Shared* owner, std::size_t offset, std::size_t size)
    : owner_(owner), offset_(static_cast<std::uint32_t>(offset)), size_(static_cast<std::uint32_t>(size)) {}

ContentText::ContentText(std::string text) {
    if (text.empty()) return;
    text.resize(std::min(text.size(), kMaxSize));
    owner_ = new Shared{{1}, std::move(text)};
    size_ = static_cast<std::uint32_t>(owner_->text.size());
}

ContentText::ContentText(const ContentText& other) noexcept
    : owner_(other.owner_), offset_(other.offset_), size_(other.size_) {
    if (owner_ != nullptr) owner_->holders.fetch_add(1, std::memory_order_relaxed);
}

ContentText::ContentText(ContentText&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)),
      offset_(std::exchange(other.offset_, 0)),
      size_(std::exchange(other.size_, 0)) {}

ContentText& ContentText::operator=(ContentText other) noexcept {
    std::swap(owner_, other.owner_);
    std::swap(offset_, other.offset_);
    std::swap(size_, other.size_);
    return *this;
}

ContentText::~ContentText() { release(owner_); }

void ContentText::release(Shared* owner, std::uint64_t counts) {
    if (owner != nullptr && owner->holders.fetch_sub(counts, std::memory_order_acq_rel) == counts) delete owner;
}

ContentText::Source::Source(std::string text) : shared_(new Shared{{kStock}, std::move(text)}) {
    shared_->text.resize(std::min(shared_->text.size(), kMaxSize));
}

ContentText::Source::~Source() { release(shared_, kStock - handedOut_); }

ContentText ContentText::Source::part(std::string_view piece) const {
    // An empty part needs nothing kept alive.
    if (piece.empty()) return {};
    ++handedOut_;
    return ContentText(shared_, static_cast<std::size_t>(piece.data() - shared_->text.data()), piece.size());
}

}  // namespace game
