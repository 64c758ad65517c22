#include "game/ads/RectangleOwners.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "game/ads/RectangleAds.h"
#include "game/config/AppInfo.h"
#include "game/context/GameContext.h"

namespace game {

// An invisible child of the owner: leaving the scene graph with the owner, or dying with it
// before it was ever shown, ends the owner's holding.
class OwnerWatch : public engine::Node {
public:
    explicit OwnerWatch(RectangleOwners& owners) : owners_(&owners) {}
    ~OwnerWatch() override { tellGone(); }
    void onExit() override {
        engine::Node::onExit();
        tellGone();
    }
    bool isDumped() const override { return false; }
    /// The owners went before the watch (the session ended with the node still held).
    void forgetOwners() { owners_ = nullptr; }

private:
    void tellGone() {
        if (owners_ != nullptr) owners_->ownerGone(this);
    }

    RectangleOwners* owners_;
};

namespace {

bool isWithin(const engine::Node* node, const engine::Node* root) {
    for (; node != nullptr; node = node->getParent()) {
        if (node == root) return true;
    }
    return false;
}

}  // namespace

RectangleOwners* RectangleOwners::getInstance() { return &GameContext::current()->rectangleOwners(); }

RectangleOwners::~RectangleOwners() {
    for (const Holding& holding : holdings_) holding.watch->forgetOwners();
}

std::vector<RectangleOwners::Holding>::iterator RectangleOwners::findPlace(NativeManager::RectanglePlace place) {
    return std::find_if(holdings_.begin(), holdings_.end(),
                        [place](const Holding& holding) { return holding.place == place; });
}

void RectangleOwners::release(std::vector<Holding>::iterator it, bool detachWatch) {
    RectangleAds& ads = context_.rectangleAds();
    const bool onScreen = it + 1 == holdings_.end();
    const Holding gone = *it;
    holdings_.erase(it);
    if (detachWatch && gone.watch->getParent()) gone.watch->removeFromParent();
    if (!onScreen) return;
    if (holdings_.empty()) {
        ads.hideRectangle(gone.place);
        return;
    }
    ads.putAwayRectangle(gone.place, gone.network);
    const Holding& back = holdings_.back();
    ads.bringBackRectangle(back.place, back.offset, back.network);
}

void RectangleOwners::ownerGone(OwnerWatch* watch) {
    auto it = std::find_if(holdings_.begin(), holdings_.end(),
                           [watch](const Holding& holding) { return holding.watch == watch; });
    if (it != holdings_.end()) release(it, false);
}

void RectangleOwners::show(engine::Node* owner, NativeManager::RectanglePlace place, float offset) {
    RectangleAds& ads = context_.rectangleAds();
    auto earlier = findPlace(place);
    if (earlier != holdings_.end()) {
        OwnerWatch* watch = earlier->watch;
        holdings_.erase(earlier);
        watch->removeFromParent();
    }
    // The rectangle on screen is put away; it returns when this owner goes.
    if (!holdings_.empty()) ads.putAwayRectangle(holdings_.back().place, holdings_.back().network);
    auto* watch = new OwnerWatch(*this);
    watch->autorelease();
    holdings_.push_back(Holding{place, offset, watch, AppInfo::kNoNetwork});
    owner->addChild(watch);
    holdings_.back().network = ads.showRectangle(place, offset);
}

void RectangleOwners::hide(NativeManager::RectanglePlace place) {
    auto it = findPlace(place);
    if (it != holdings_.end()) {
        release(it, true);
    } else if (holdings_.empty()) {
        context_.rectangleAds().hideRectangle(place);
    }
}

void RectangleOwners::hideWithin(const engine::Node* root) {
    // Those put away go quietly first, so nothing of this scene comes back on the way; then
    // the one on screen, when it is this scene's.
    for (size_t i = 0; i + 1 < holdings_.size();) {
        if (!isWithin(holdings_[i].watch, root)) {
            ++i;
            continue;
        }
        OwnerWatch* watch = holdings_[i].watch;
        holdings_.erase(holdings_.begin() + static_cast<long>(i));
        watch->removeFromParent();
    }
    if (!holdings_.empty() && isWithin(holdings_.back().watch, root)) release(holdings_.end() - 1, true);
}

std::vector<NativeManager::RectanglePlace> RectangleOwners::heldPlaces() {
    std::vector<NativeManager::RectanglePlace> places;
    for (const Holding& holding : holdings_) places.push_back(holding.place);
    return places;
}

void RectangleOwners::reset() { holdings_.clear(); }

}  // namespace game
