#include "game/context/RandomSource.h"

namespace game {

namespace {

// Values the seed spreads over before the first number is given.
constexpr int kSeedValues = 31;
// Numbers the C library throws away after seeding, so that a seed's first numbers are well mixed.
constexpr int kDiscarded = 310;

}  // namespace

void RandomSource::seed(unsigned seed) {
    if (seed == 0) seed = 1;
    // r[i] = 16807 * r[i-1] mod (2^31 - 1), worked out without overflowing 31 bits.
    int32_t word = static_cast<int32_t>(seed);
    ring_[0] = static_cast<uint32_t>(word);
    for (int i = 1; i < kSeedValues; ++i) {
        const int64_t hi = word / 127773;
        const int64_t lo = word % 127773;
        int64_t next = 16807 * lo - 2836 * hi;
        if (next < 0) next += 2147483647;
        word = static_cast<int32_t>(next);
        ring_[static_cast<std::size_t>(i)] = static_cast<uint32_t>(word);
    }
    for (std::size_t i = kSeedValues; i < kRing; ++i) ring_[i] = ring_[i - kSeedValues];
    at_ = 0;
    for (int i = 0; i < kDiscarded; ++i) (void)advance();
}

int32_t RandomSource::next() { return static_cast<int32_t>(advance() >> 1); }

uint32_t RandomSource::advance() {
    const uint32_t value = ring_[(at_ + kRing - 31) % kRing] + ring_[(at_ + kRing - 3) % kRing];
    ring_[at_] = value;
    at_ = (at_ + 1) % kRing;
    return value;
}

}  // namespace game
