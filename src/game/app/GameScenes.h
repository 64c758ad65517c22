#pragma once
// Tells the navigation point how each kind of the game's scenes is made. The launch hook calls
// it before the first scene runs; scenes then open each other by kind.

namespace game {

void registerGameScenes();

}  // namespace game
