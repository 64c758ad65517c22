#pragma once
// A walk through the game's screens in a window, holding still on each and measuring the CPU
// the game takes meanwhile, from /proc. Shared by the idle test (short holds, a generous bound)
// and the idle benchmark (ten-second holds, the figures).

#include <functional>
#include <string>
#include <vector>

namespace e2e {

class VornikProcess;

/// The CPU the game used while one screen stood still.
struct IdleFigure {
    std::string screen;
    /// Share of one core over the hold, in percent.
    double cpuPercent = 0.0;
};

/// Seconds of CPU the process has used so far (user and system), from /proc.
double cpuSeconds(int pid);

/// Walks vornik, started on the bundled demo with a fresh data folder and Japanese texts,
/// through the title, a story page once typed, the question popup, the picture riddle, the
/// settings popup, the miss, retry, clear and next popups and the stage list at rest and after
/// a fling, holding each for holdSeconds. Each command goes through send, which returns false
/// when the game refused it; the tour then stops with what it measured so far.
std::vector<IdleFigure> walkIdleScreens(VornikProcess& game, double holdSeconds,
                                        const std::function<bool(const std::string&)>& send);

}  // namespace e2e
