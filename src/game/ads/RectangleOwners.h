#pragma once
// Who a rectangle ad is on screen for. Each showing belongs to one owner (a popup, a scene,
// the trap ad) and goes when that owner goes, by whatever path: its own close, or the owner
// leaving the scene graph (removed, its scene popped or replaced). Only the newest owner's
// place is on screen: a place shown before it is put away meanwhile and comes back when the
// newer owner goes, so there is never more than one rectangle, and the footer banner is
// back whenever no owner is left.

#include <vector>

#include "game/platform/NativeManager.h"

namespace engine {
class Node;
}

namespace game {

class RectangleOwners {
public:
    RectangleOwners() = delete;

    /// How far below its popup a popup's rectangle sits.
    static constexpr float kPopupOffset = 20.0f;

    /// Shows the place for `owner` (replacing the place's earlier owner, if any).
    static void show(engine::Node* owner, NativeManager::RectanglePlace place, float offset);
    /// The owner of the place closes it. With no owner left the host is told anyway (it must
    /// accept a hide of nothing); a place that is not on screen under another owner's
    /// rectangle changes nothing on screen.
    static void hide(NativeManager::RectanglePlace place);
    /// Every place owned by `root` or by a node inside it goes (the scene is being left).
    static void hideWithin(const engine::Node* root);
    /// The places held now, oldest first; the last one is the one on screen.
    static std::vector<NativeManager::RectanglePlace> heldPlaces();
    /// Forgets every owner without calling the host (a fresh start of the engine).
    static void reset();
};

}  // namespace game
