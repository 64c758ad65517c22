#pragma once
// Waiting for the host's answer to one request (a confirmation, a reward video): the answer
// arrives as one of two custom events.

#include <functional>

#include "engine/core/Ref.h"
#include "engine/event/EventListener.h"

namespace game {

class HostReply {
public:
    HostReply() = default;

    /// Registers a listener pair for one host reply; whichever fires first removes every
    /// listener of both names, then runs its action (either may be empty). The pair is
    /// returned so that an owner that goes before the reply can cancel it.
    static HostReply await(const char* positiveEvent, const char* negativeEvent, std::function<void()> onPositive,
                           std::function<void()> onNegative);

    /// Removes this pair if it still waits: a reply that comes later reaches nothing of it.
    void cancel();

private:
    // Held, so that a pair another reply removed by name can still be told apart safely.
    engine::RefPtr<engine::EventListenerCustom> positive_;
    engine::RefPtr<engine::EventListenerCustom> negative_;
};

}  // namespace game
