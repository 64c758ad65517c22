// The desktop's frames over the pan the browser bench drags (bench/web/web-bench.mjs runs
// this on a virtual display): `vornik`'s own session in a window, played to the first riddle
// by the script lines on standard input, then the illustration dragged from one design point
// to another in one move a frame, at 60 frames a second. Each frame's work is timed as the
// window's frame loop does it: the window's events, the game's update, the drawing and the
// present. Prints one frame time in milliseconds a line.
//
//   desktop_pan_frames FROM_X FROM_Y TO_X TO_Y FRAMES [vornik options...] < script

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "desktop/CommandLine.h"
#include "desktop/GameSession.h"
#include "desktop/ScriptRunner.h"
#include "engine/event/TouchInjector.h"
#include "engine/scene/Director.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr auto kFrameDuration = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
constexpr int kDragArguments = 5;

bool playToTheDrag(desktop::GameSession& session) {
    std::ostringstream out;
    desktop::ScriptRunner runner(session, out, std::cerr);
    std::string line;
    for (int number = 1; std::getline(std::cin, line); ++number) {
        std::string reason;
        bool quit = false;
        if (!runner.runLine(line, reason, quit)) {
            std::cerr << "desktop_pan_frames: line " << number << ": " << reason << "\n";
            return false;
        }
    }
    return true;
}

std::vector<double> dragFrames(engine::Vec2 from, engine::Vec2 to, int frames) {
    std::vector<double> times;
    Clock::time_point due = Clock::now();
    engine::TouchInjector touches([&] {
        std::this_thread::sleep_until(due);
        const Clock::time_point started = Clock::now();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine::Director::getInstance()->mainLoop(kFrameSeconds);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
        due = started + kFrameDuration;
    });
    touches.drag(from, to, static_cast<float>(frames) * kFrameSeconds);
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 1 + kDragArguments) {
        std::cerr << "usage: desktop_pan_frames FROM_X FROM_Y TO_X TO_Y FRAMES [vornik options...] < script\n";
        return 2;
    }
    const engine::Vec2 from(std::stof(argv[1]), std::stof(argv[2]));
    const engine::Vec2 to(std::stof(argv[3]), std::stof(argv[4]));
    const int frames = std::stoi(argv[5]);
    std::vector<char*> vornikArgs{argv[0]};
    vornikArgs.insert(vornikArgs.end(), argv + 1 + kDragArguments, argv + argc);
    int exitCode = 0;
    std::optional<desktop::Options> options =
        desktop::parseCommandLine(static_cast<int>(vornikArgs.size()), vornikArgs.data(), exitCode);
    if (!options) return exitCode;
    desktop::GameSession session(*options);
    if (const int status = session.start(); status != 0) return status;
    if (!playToTheDrag(session)) return desktop::kExitScriptFailed;
    const std::string before = session.dump();
    const std::vector<double> times = dragFrames(from, to, frames);
    if (session.dump() == before) {
        std::cerr << "desktop_pan_frames: the drag did not move the illustration\n";
        return desktop::kExitScriptFailed;
    }
    for (const double ms : times) std::printf("%.3f\n", ms);
    return 0;
}
