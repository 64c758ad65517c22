#pragma once
// The game's world of one test: a fresh game context, wired as the launch hook wires it (the
// scene factories, what an applied configuration prepares), gone with the object. Game
// fixtures make their world here and nowhere else, so no piece of game state is ever reset
// by hand and nothing of one test reaches the next.

#include <memory>

#include "game/app/GameState.h"

namespace vornik::test {

class TestWorld {
public:
    TestWorld() { restart(); }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    /// A new context in place of the old one, as at the start of a process; the files, the
    /// settings store and the engine stay as they are.
    void restart();

    game::GameState& context() { return *state_; }

private:
    std::unique_ptr<game::GameState> state_;
};

}  // namespace vornik::test
