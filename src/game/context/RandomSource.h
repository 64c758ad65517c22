#pragma once
// The game's one random generator: the C library's (glibc's rand(), the additive generator
// r[i] = r[i-3] + r[i-31] seeded like srand), reproduced number for number, so that a desktop
// and a browser build draw the same sequence from the same seed.

#include <array>
#include <cstdint>

namespace game {

class RandomSource {
public:
    /// The largest number next() gives (the C library's RAND_MAX).
    static constexpr int32_t kMax = 2147483647;
    /// The generator as the C library starts it: seeded with 1.
    static constexpr unsigned kStartSeed = 1;

    RandomSource() { seed(kStartSeed); }

    /// Starts the sequence again from the seed, as srand(seed) does (0 is taken as 1).
    void seed(unsigned seed);
    /// The next number of the sequence, in [0, kMax], as rand() gives it.
    [[nodiscard]] int32_t next();

private:
    // The last 34 values of the sequence, as a ring: the next one needs those 3 and 31 back;
    // at_ is where it goes.
    static constexpr std::size_t kRing = 34;
    std::array<uint32_t, kRing> ring_{};
    std::size_t at_ = 0;

    uint32_t advance();
};

}  // namespace game
