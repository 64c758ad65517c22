#include "engine/core/Clock.h"

#include <atomic>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

using std::chrono::nanoseconds;
using std::chrono::system_clock;

// Virtual time is kept in whole nanoseconds since the epoch, so that adding frames never
// drifts the way a running floating-point sum would.
std::atomic<bool> virtualInUse{false};
std::atomic<std::int64_t> virtualNanos{0};

}  // namespace

Clock::TimePoint Clock::now() {
    if (!virtualInUse) return system_clock::now();
    return TimePoint(std::chrono::duration_cast<system_clock::duration>(nanoseconds(virtualNanos.load())));
}

void Clock::useVirtualTime() {
    const auto wholeSeconds = std::chrono::floor<std::chrono::seconds>(system_clock::now().time_since_epoch());
    virtualNanos = std::chrono::duration_cast<nanoseconds>(wholeSeconds).count();
    virtualInUse = true;
}

void Clock::useWallTime() { virtualInUse = false; }

bool Clock::isVirtual() { return virtualInUse; }

void Clock::advance(float seconds) {
    if (!virtualInUse || !(seconds > 0.0f)) return;
    virtualNanos += static_cast<std::int64_t>(std::llround(static_cast<double>(seconds) * 1e9));
}

}  // namespace engine
