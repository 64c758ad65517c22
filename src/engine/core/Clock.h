#pragma once
// The one clock every time stamp in the game comes from. A windowed session follows the wall
// clock; a headless one follows virtual time that only the frames move on, so play times and
// the delays derived from them are the same on every scripted run.

#include <chrono>

namespace engine {

class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    Clock() = delete;

    /// The current time: the wall clock, or the virtual time when that is in use.
    static TimePoint now();
    /// Switches to virtual time, starting at the wall clock's current whole second. It moves
    /// only by advance().
    static void useVirtualTime();
    /// Switches back to the wall clock (the start state).
    static void useWallTime();
    static bool isVirtual();
    /// Moves virtual time on by a frame's seconds; does nothing while the wall clock is in use.
    static void advance(float seconds);
};

}  // namespace engine
