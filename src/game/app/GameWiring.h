#pragma once
// Fills in what the lower folders of the game ask of the higher ones, so that none of them
// includes what sits above it: how each kind of scene is made, and what a newly applied
// configuration prepares. The launch hook calls it before the first scene runs.

namespace game {

class GameContext;

void wireGame(GameContext& context);

}  // namespace game
