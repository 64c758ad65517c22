/*
 * Makes a new state the current context, and clears that on destruction if still current.
 */
#include "game/app/GameState.h"

#include "engine/platform/SettingsStore.h"

namespace game {

GameState::GameState() { setCurrent(this); }

GameState::~GameState() {
    if (current() == this) setCurrent(nullptr);
}

engine::SettingsStore& GameState::settings() { return *engine::SettingsStore::getInstance(); }

}  // namespace game
