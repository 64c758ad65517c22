/*
 * Reads the engine's clock as whole seconds plus milliseconds and gives the difference of two such
 * times in seconds.
 */
#include "game/text/UtilDate.h"

#include <chrono>

#include "engine/core/Clock.h"

namespace game {

UtilDate::TimeWithMillSecond UtilDate::getCurrentTimeWithSecond() {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(engine::Clock::now().time_since_epoch());
    const auto wholeSeconds = duration_cast<seconds>(sinceEpoch);
    TimeWithMillSecond now;
    now.second = static_cast<std::time_t>(wholeSeconds.count());
    // The remainder is in microseconds: 1234567 in total gives second 1 and millSecond 234.
    now.millSecond = static_cast<int>((sinceEpoch - wholeSeconds).count() / 1000);
    return now;
}

double UtilDate::diffTimeWithSecond(const TimeWithMillSecond& later, const TimeWithMillSecond& earlier) {
    // The millisecond part may be negative: 5.100 less 3.900 is 2 - 0.8 = 1.2.
    return static_cast<double>(later.second - earlier.second) +
           static_cast<double>(later.millSecond - earlier.millSecond) / 1000.0;
}

}  // namespace game
