/*
 * Checks the counter that decides when an ad is due: countTowards adds one event to a counter its
 * caller owns, and when the threshold is reached it returns true and puts that counter back to 0.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/ads/AdPacing.h"

namespace vornik::test {
using namespace ::game;
namespace {

TEST(AdCountTest, EveryThresholdthEventBringsTheAdAndStartsTheCountAgain) {
    const struct {
        int threshold;
        std::vector<bool> due;
        std::vector<int> counts;
    } cases[] = {
        {3, {false, false, true, false, false, true}, {1, 2, 0, 1, 2, 0}},
        {2, {false, true, false, true}, {1, 0, 1, 0}},
        {1, {true, true, true}, {0, 0, 0}},
        {0, {true, true}, {0, 0}},
        {-4, {true, true}, {0, 0}},
    };
    // Thresholds 1, 0 and -4 act alike: each event is due and the counter reads 0 after it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.threshold);
        int counter = 0;
        for (size_t event = 0; event < c.due.size(); ++event) {
            EXPECT_EQ(AdPacing::countTowards(counter, c.threshold), c.due[event]) << "event " << event + 1;
            EXPECT_EQ(counter, c.counts[event]) << "event " << event + 1;
        }
    }
}

// A lowered threshold (a new remote document) makes the next event due at once.
TEST(AdCountTest, ACountAlreadyPastALoweredThresholdIsDueAtTheNextEvent) {
    // The counter ends at 0, not at a remainder such as 5 + 1 - 3 = 3.
    int counter = 5;
    EXPECT_TRUE(AdPacing::countTowards(counter, 3));
    EXPECT_EQ(counter, 0);
}

}  // namespace
}  // namespace vornik::test
