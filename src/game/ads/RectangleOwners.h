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

class GameContext;
class OwnerWatch;

class RectangleOwners {
public:
    /// The rectangles are shown through the context's RectangleAds.
    explicit RectangleOwners(GameContext& context) : context_(context) {}
    /// The watches still in the scene graph forget these owners.
    ~RectangleOwners();
    RectangleOwners(const RectangleOwners&) = delete;
    RectangleOwners& operator=(const RectangleOwners&) = delete;

    /// The current context's (a one-line accessor onto GameContext::current()).
    static RectangleOwners* getInstance();

    /// How far below its popup a popup's rectangle sits.
    static constexpr float kPopupOffset = 20.0f;

    /// Shows the place for `owner` (replacing the place's earlier owner, if any).
    void show(engine::Node* owner, NativeManager::RectanglePlace place, float offset);
    /// The owner of the place closes it. With no owner left the host is told anyway (it must
    /// accept a hide of nothing); a place that is not on screen under another owner's
    /// rectangle changes nothing on screen.
    void hide(NativeManager::RectanglePlace place);
    /// Every place owned by `root` or by a node inside it goes (the scene is being left).
    void hideWithin(const engine::Node* root);
    /// The places held now, oldest first; the last one is the one on screen.
    std::vector<NativeManager::RectanglePlace> heldPlaces();
    /// Forgets every owner without calling the host (a fresh start of the engine).
    void reset();

private:
    friend class OwnerWatch;
    struct Holding {
        NativeManager::RectanglePlace place;
        float offset;
        OwnerWatch* watch;  // a child of the owner; it tells when the owner goes
        int network;        // the network the place was drawn for; it comes back on the same one
    };

    std::vector<Holding>::iterator findPlace(NativeManager::RectanglePlace place);
    /// Takes the holding out of the list; the one on screen goes from the host, and the newest
    /// remaining one (put away meanwhile) comes back as it was, with the banner hidden throughout.
    void release(std::vector<Holding>::iterator it, bool detachWatch);
    /// The owner of the watch went: its holding ends.
    void ownerGone(OwnerWatch* watch);

    GameContext& context_;
    std::vector<Holding> holdings_;
};

}  // namespace game
