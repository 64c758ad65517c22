/*
 * Checks both modes of a process-wide clock: wall time, which follows the system clock, and
 * virtual time, which moves when advance is called or the director runs a frame. The mode is
 * static state, so a test that switches it would affect the next one if the fixture did not switch
 * it back.
 */
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <thread>

#include "engine/scene/Director.h"

namespace {

using engine::Clock;
using namespace std::chrono;

double secondsBetween(Clock::TimePoint later, Clock::TimePoint earlier) {
    return duration<double>(later - earlier).count();
}

class ClockTest : public ::testing::Test {
protected:
    // Runs after a failed test too, so virtual time does not leak out.
    ~ClockTest() override { Clock::useWallTime(); }
};

TEST_F(ClockTest, WallTimeRunsOnItsOwnAndIgnoresFrames) {
    Clock::useWallTime();
    EXPECT_FALSE(Clock::isVirtual());
    const Clock::TimePoint before = Clock::now();
    Clock::advance(100.0f);
    std::this_thread::sleep_for(milliseconds(20));
    const double elapsed = secondsBetween(Clock::now(), before);
    // The lower bound allows a millisecond of slack on the sleep; the upper one is loose for busy
    // machines but far below the ignored 100 s.
    EXPECT_GE(elapsed, 0.019);
    EXPECT_LT(elapsed, 5.0);
    EXPECT_NEAR(duration<double>(Clock::now().time_since_epoch()).count(),
                duration<double>(system_clock::now().time_since_epoch()).count(), 1.0);
}

TEST_F(ClockTest, VirtualTimeStartsAtAWholeSecondAndMovesOnlyByFrames) {
    Clock::useVirtualTime();
    EXPECT_TRUE(Clock::isVirtual());
    const Clock::TimePoint start = Clock::now();
    EXPECT_EQ(duration_cast<nanoseconds>(start.time_since_epoch()).count() % 1'000'000'000, 0);
    // Starting on a whole second can put the start up to a second away from the system time.
    EXPECT_NEAR(duration<double>(start.time_since_epoch()).count(),
                duration<double>(system_clock::now().time_since_epoch()).count(), 2.0);

    std::this_thread::sleep_for(milliseconds(20));
    EXPECT_EQ(Clock::now(), start);

    // An hour of frames is an hour, without the drift of a floating-point sum.
    for (int frame = 0; frame < 60 * 3600; ++frame) Clock::advance(1.0f / 60.0f);
    // Over 216,000 frames, an error of 50 ns in each would already exceed this tolerance.
    EXPECT_NEAR(secondsBetween(Clock::now(), start), 3600.0, 0.01);

    // Nothing moves it back or by a non-finite step.
    const Clock::TimePoint later = Clock::now();
    Clock::advance(-5.0f);
    Clock::advance(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Clock::now(), later);
}

TEST_F(ClockTest, DirectorFramesMoveVirtualTime) {
    engine::Director::resetInstance();
    Clock::useVirtualTime();
    const Clock::TimePoint start = Clock::now();
    for (int frame = 0; frame < 90; ++frame) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    // 90 frames of 1/60 s, each counted once.
    EXPECT_NEAR(secondsBetween(Clock::now(), start), 1.5, 1e-6);
    engine::Director::resetInstance();
}

TEST_F(ClockTest, SwitchingBackGivesTheWallClock) {
    Clock::useVirtualTime();
    // A day ahead, so any virtual time carried over would show.
    Clock::advance(86400.0f);
    Clock::useWallTime();
    EXPECT_NEAR(duration<double>(Clock::now().time_since_epoch()).count(),
                duration<double>(system_clock::now().time_since_epoch()).count(), 1.0);
}

}  // namespace
