#include "game/ads/RectangleOwners.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "game/ads/RectangleAds.h"
#include "game/config/AppInfo.h"

namespace game {

namespace {

class OwnerWatch;

struct Holding {
    NativeManager::RectanglePlace place;
    float offset;
    OwnerWatch* watch;  // a child of the owner; it tells when the owner goes
    int network;        // the network the place was drawn for; it comes back on the same one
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
// remaining one (put away meanwhile) comes back as it was, with the banner hidden throughout.
void release(std::vector<Holding>::iterator it, bool detachWatch) {
    std::vector<Holding>& list = holdings();
    const bool onScreen = it + 1 == list.end();
    const Holding gone = *it;
    list.erase(it);
    if (detachWatch && gone.watch->getParent()) gone.watch->removeFromParent();
    if (!onScreen) return;
    if (list.empty()) {
        RectangleAds::hideRectangle(gone.place);
        return;
    }
    RectangleAds::putAwayRectangle(gone.place, gone.network);
    const Holding& back = list.back();
    RectangleAds::bringBackRectangle(back.place, back.offset, back.network);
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
    if (!list.empty()) RectangleAds::putAwayRectangle(list.back().place, list.back().network);
    auto* watch = new OwnerWatch();
    watch->autorelease();
    list.push_back(Holding{place, offset, watch, AppInfo::kNoNetwork});
    owner->addChild(watch);
    list.back().network = RectangleAds::showRectangle(place, offset);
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
