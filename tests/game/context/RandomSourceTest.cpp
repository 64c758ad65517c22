#include "game/context/RandomSource.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {

using game::RandomSource;

// The desktop build's C library is the reference: the same seed gives the same numbers, so a
// browser build (whose C library differs) draws what the desktop draws.
TEST(RandomSourceTest, GivesTheCLibrarySequenceForEverySeed) {
    for (const unsigned seed : {0u, 1u, 2u, 7u, 59u, 1767225600u, 2147483647u, 2147483648u, UINT_MAX}) {
        SCOPED_TRACE(seed);
        RandomSource random;
        random.seed(seed);
        std::srand(seed);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(random.next(), std::rand()) << "number " << i;
    }
}

// Unseeded, it is where the C library is before any srand: at seed 1.
TEST(RandomSourceTest, StartsWhereTheCLibraryStarts) {
    static_assert(RandomSource::kMax == RAND_MAX);
    RandomSource random;
    std::srand(1);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(random.next(), std::rand()) << "number " << i;
}

}  // namespace
