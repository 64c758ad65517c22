#include "support/TestWorld.h"

#include "game/app/GameWiring.h"

namespace vornik::test {

void TestWorld::restart() {
    // The old context goes first: only one is ever the current one.
    state_.reset();
    state_ = std::make_unique<game::GameState>();
    game::wireGame(*state_);
}

}  // namespace vornik::test
