#pragma once
// Checks, after every frame of a game test, that the rectangle ads and the footer banner the
// recording host was told to show match the popups in the running scene (HostAdScreen's
// rules). Owners are read from the scene tree, not from the game's own bookkeeping: the hint
// offer owns place 0, the trap ad 1, the retry popups 2 (while no keyword or LINE dialog
// covers them), the clear, miss and date result popups and the questionnaire 3, settings 4.

#include <cstddef>
#include <optional>

#include "support/HostAdScreen.h"

namespace host {
class RecordingHost;
}

namespace game {
class GameContext;
}

namespace vornik::test {

class AdInvariantChecker {
public:
    /// Watches every call the host records from now on, against the game's state in `game`.
    AdInvariantChecker(host::RecordingHost& host, game::GameContext& game);
    ~AdInvariantChecker();
    AdInvariantChecker(const AdInvariantChecker&) = delete;
    AdInvariantChecker& operator=(const AdInvariantChecker&) = delete;

    /// Checks the rules against the calls seen so far; a broken rule is a test failure
    /// naming the frame.
    void checkFrame();
    /// The place of the front-most owner in the running scene (the incoming one during a fade).
    static std::optional<int> ownerPlace();

private:
    host::RecordingHost& host_;
    game::GameContext& game_;
    HostAdScreen screen_;
    bool reported_ = false;
};

}  // namespace vornik::test
