#pragma once

#include <ctime>

namespace game {

class UtilDate {
public:
    struct TimeWithMillSecond {
        std::time_t second = 0;
        int millSecond = 0;
    };
    UtilDate() = delete;
    /// Now, from the engine's clock: the wall clock in a window, virtual time headless.
    static TimeWithMillSecond getCurrentTimeWithSecond();
    static double diffTimeWithSecond(const TimeWithMillSecond& later, const TimeWithMillSecond& earlier);
};

}  // namespace game
