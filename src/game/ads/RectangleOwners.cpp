#include "game/ads/RectangleOwners.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "game/ads/RectangleAds.h"

namespace game {

namespace {

class OwnerWatch;

struct Holding {
    NativeManager::RectanglePlace place;
    float offset;
    OwnerWatch* watch;  // a child of the owner; it tells when the owner goes
};

std::vector<Holding>& holdings() {
    static std::vector<Holding> list;
    return list;
}

void ownerGone(OwnerWatch* watch);

// An invisible child of the owner: leaving the scene graph with the owner, or dying with it
// before it was ever shown, ends the owner's holding.
class OwnerWatch : public engine::Node {
public:
    ~OwnerWatch() override { ownerGone(this); }
    void onExit() override {
        engine::Node::onExit();
        ownerGone(this);
    }
    bool isDumped() const override { return false; }
};

auto findPlace(NativeManager::RectanglePlace place) {
    return std::find_if(holdings().begin(), holdings().end(),
                        [place](const Holding& holding) { return holding.place == place; });
}

// Takes the holding out of the list; the one on screen goes from the host, and the newest
// remaining one (put away meanwhile) comes back.
void release(std::vector<Holding>::iterator it, bool detachWatch) {
    std::vector<Holding>& list = holdings();
    const bool onScreen = it + 1 == list.end();
    const NativeManager::RectanglePlace place = it->place;
    OwnerWatch* watch = it->watch;
    list.erase(it);
    if (detachWatch && watch->getParent()) watch->removeFromParent();
    if (!onScreen) return;
    RectangleAds::hideRectangle(place);
    if (!list.empty()) RectangleAds::showRectangle(list.back().place, list.back().offset);
}

void ownerGone(OwnerWatch* watch) {
    auto it = std::find_if(holdings().begin(), holdings().end(),
                           [watch](const Holding& holding) { return holding.watch == watch; });
    if (it != holdings().end()) release(it, false);
}

bool isWithin(const engine::Node* node, const engine::Node* root) {
    for (; node != nullptr; node = node->getParent()) {
        if (node == root) return true;
    }
    return false;
}

}  // namespace

void RectangleOwners::show(engine::Node* owner, NativeManager::RectanglePlace place, float offset) {
    std::vector<Holding>& list = holdings();
    auto earlier = findPlace(place);
    if (earlier != list.end()) {
        OwnerWatch* watch = earlier->watch;
        list.erase(earlier);
        watch->removeFromParent();
    }
    // The rectangle on screen is put away; it returns when this owner goes.
    if (!list.empty()) RectangleAds::hideRectangle(list.back().place);
    auto* watch = new OwnerWatch();
    watch->autorelease();
    list.push_back(Holding{place, offset, watch});
    owner->addChild(watch);
    RectangleAds::showRectangle(place, offset);
}

void RectangleOwners::hide(NativeManager::RectanglePlace place) {
    auto it = findPlace(place);
    if (it != holdings().end()) {
        release(it, true);
    } else if (holdings().empty()) {
        RectangleAds::hideRectangle(place);
    }
}

void RectangleOwners::hideWithin(const engine::Node* root) {
    // Those put away go quietly first, so nothing of this scene comes back on the way; then
    // the one on screen, when it is this scene's.
    std::vector<Holding>& list = holdings();
    for (size_t i = 0; i + 1 < list.size();) {
        if (!isWithin(list[i].watch, root)) {
            ++i;
            continue;
        }
        OwnerWatch* watch = list[i].watch;
        list.erase(list.begin() + static_cast<long>(i));
        watch->removeFromParent();
    }
    if (!list.empty() && isWithin(list.back().watch, root)) release(list.end() - 1, true);
}

std::vector<NativeManager::RectanglePlace> RectangleOwners::heldPlaces() {
    std::vector<NativeManager::RectanglePlace> places;
    for (const Holding& holding : holdings()) places.push_back(holding.place);
    return places;
}

void RectangleOwners::reset() { holdings().clear(); }

}  // namespace game
