/*
 * Makes and frees the shared, counted block behind the texts: an own copy starts with one holder,
 * a source with its whole stock.
 */
#include "game/content/ContentText.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace game {

namespace {

constexpr std::size_t kMaxSize = std::numeric_limits<std::uint32_t>::max();

}  // namespace

ContentText::ContentText(std::string text) {
    if (text.empty()) return;
    text.resize(std::min(text.size(), kMaxSize));
    owner_ = new Shared{{1}, std::move(text)};
    size_ = static_cast<std::uint32_t>(owner_->text.size());
}

void ContentText::release(Shared* owner, std::uint64_t counts) {
    if (owner->holders.fetch_sub(counts, std::memory_order_acq_rel) == counts) delete owner;
}

ContentText::Source::Source(std::string text) : shared_(new Shared{{kStock}, std::move(text)}) {
    shared_->text.resize(std::min(shared_->text.size(), kMaxSize));
}

// With 3 parts still held, this gives back kStock - 3 counts; 3 remain, and the last release frees
// the block.
ContentText::Source::~Source() { release(shared_, kStock - handedOut_); }

}  // namespace game
