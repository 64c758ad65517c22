/*
 * Checks time differences on fixed values and the current time against the system clock.
 */
#include "game/text/UtilDate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace game;

namespace {

TEST(UtilDateTest, DifferenceAddsMillisecondsToSeconds) {
    const UtilDate::TimeWithMillSecond earlier{100, 900};
    const UtilDate::TimeWithMillSecond later{102, 150};
    // The seconds give 102 - 100 = 2 and the milliseconds 150 - 900 = -750, so the result is 2 -
    // 0.75 = 1.25.
    EXPECT_DOUBLE_EQ(UtilDate::diffTimeWithSecond(later, earlier), 1.25);
    EXPECT_DOUBLE_EQ(UtilDate::diffTimeWithSecond(earlier, later), -1.25);
}

TEST(UtilDateTest, CurrentTimeIsWallClockWithMilliseconds) {
    const UtilDate::TimeWithMillSecond before = UtilDate::getCurrentTimeWithSecond();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const UtilDate::TimeWithMillSecond after = UtilDate::getCurrentTimeWithSecond();
    EXPECT_GE(before.millSecond, 0);
    EXPECT_LT(before.millSecond, 1000);
    EXPECT_NEAR(static_cast<double>(before.second), static_cast<double>(std::time(nullptr)), 2.0);
    const double elapsed = UtilDate::diffTimeWithSecond(after, before);
    // The lower bound leaves 1 ms below the 20 ms sleep for rounding; the upper one is loose so
    // that a busy machine still passes.
    EXPECT_GE(elapsed, 0.019);
    EXPECT_LT(elapsed, 1.0);
}

}  // namespace
