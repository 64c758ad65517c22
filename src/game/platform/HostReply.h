#pragma once
// Waiting for the host's answer to one request (a confirmation, a reward video): the answer
// arrives as one of two custom events.

#include <functional>

namespace game {

class HostReply {
public:
    HostReply() = delete;

    /// Registers a listener pair for one host reply; whichever fires first removes every
    /// listener of both names, then runs its action (either may be empty).
    static void await(const char* positiveEvent, const char* negativeEvent, std::function<void()> onPositive,
                      std::function<void()> onNegative);
};

}  // namespace game
