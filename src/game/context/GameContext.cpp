/*
 * Keeps one process-wide pointer to the current context, without owning it.
 */
#include "game/context/GameContext.h"

namespace game {

namespace {

GameContext* gCurrent = nullptr;

}  // namespace

GameContext* GameContext::current() { return gCurrent; }

void GameContext::setCurrent(GameContext* context) { gCurrent = context; }

}  // namespace game
