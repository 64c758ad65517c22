/*
 * Compares the ads the host was told to show with the popup that lies in front in the scene tree.
 * Each call the host records goes into screen_ as it happens, and checkFrame then adds the state
 * of the current five ad, finds the owner by walking the tree and asks screen_ for a broken rule.
 */
#include "support/AdInvariantChecker.h"

#include <gtest/gtest.h>

#include <variant>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "game/ads/TrapAd.h"
#include "game/ads/ZkFiveManager.h"
#include "game/config/AppInfo.h"
#include "game/context/GameContext.h"
#include "game/hints/HintDialogLayer.h"
#include "game/hints/QandALayer.h"
#include "game/menus/ConfigLayer.h"
#include "game/play/DatePlay.h"
#include "game/results/ClearLayer.h"
#include "game/results/DateResultLayer.h"
#include "game/results/DateRetryLayer.h"
#include "game/results/RetryLayer.h"
#include "game/results/VerdictLayer.h"
#include "host/RecordingHost.h"
#include "host/FivePlugin.h"

namespace vornik::test {
using namespace ::game;

namespace {

// Gives -1 when there are no arguments or the first is not an int, so such calls still reach
// screen_ by name.
int placeArgument(const host::RecordedCall& call) {
    if (call.args.empty()) return -1;
    if (const int* place = std::get_if<int>(&call.args.front())) return *place;
    return -1;
}

// Looks at direct children only; a LayerColor deeper in the tree does not count as a cover.
bool hasDialogCover(const engine::Node* retry) {
    for (const engine::Node* child : retry->getChildren()) {
        if (dynamic_cast<const engine::LayerColor*>(child)) return true;
    }
    return false;
}

// The order of the tests matters: a covered RetryLayer returns at once with no place, and a
// ClearLayer under a DatePlay is settled before the VerdictLayer test could give it 3.
std::optional<int> placeOwnedBy(const engine::Node* node) {
    if (dynamic_cast<const HintDialogLayer*>(node)) return 0;
    if (dynamic_cast<const TrapAd*>(node)) return 1;
    if (dynamic_cast<const RetryLayer*>(node)) return hasDialogCover(node) ? std::nullopt : std::optional<int>(2);
    if (dynamic_cast<const DateRetryLayer*>(node)) return 2;
    // The date's clear popup comes after its results' rectangles and shows none of its own.
    if (dynamic_cast<const ClearLayer*>(node) && dynamic_cast<const DatePlay*>(node->getParent())) return std::nullopt;
    if (dynamic_cast<const VerdictLayer*>(node) || dynamic_cast<const DateResultLayer*>(node) ||
        dynamic_cast<const QandALayer*>(node)) {
        return 3;
    }
    if (dynamic_cast<const ConfigLayer*>(node)) return 4;
    return std::nullopt;
}

// Draw order: a later owner lies above an earlier one.
void findOwners(const engine::Node* node, std::optional<int>& front) {
    // A node without a place leaves the earlier result standing: owners of 3 and then 2 give 2,
    // and a covered retry popup after them still leaves 2.
    if (const std::optional<int> place = placeOwnedBy(node)) front = place;
    for (const engine::Node* child : node->getChildren()) findOwners(child, front);
}

}  // namespace

std::optional<int> AdInvariantChecker::ownerPlace() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    std::optional<int> front;
    // A scene fading out has been left: its popups own nothing any more.
    if (auto* fade = dynamic_cast<engine::TransitionFade*>(running)) {
        if (fade->getInScene()) findOwners(fade->getInScene(), front);
    } else if (running) {
        findOwners(running, front);
    }
    return front;
}

AdInvariantChecker::AdInvariantChecker(host::RecordingHost& host, game::GameContext& game) : host_(host), game_(game) {
    // The observer holds this checker's address, so the destructor has to remove it, and the host
    // must outlive the checker.
    host_.setCallObserver([this](const host::RecordedCall& call) { screen_.apply(call.name, placeArgument(call)); });
}

AdInvariantChecker::~AdInvariantChecker() { host_.setCallObserver({}); }

void AdInvariantChecker::checkFrame() {
    const five::CustomLayoutAd* five = game_.fiveManager().currentAd();
    // Read anew before the rules are checked, since this state comes from the game and not from
    // recorded calls. Without a current ad both flags are false.
    screen_.setFive(five && five->isOnScreen(), five && !five->isOnScreen());

    const std::optional<int> owner = ownerPlace();
    // Place 1 counts as drawn even with rectangleOn off; the other places follow that switch.
    const bool drawn = owner == 1 || game_.appInfo().rectangleOn;
    const std::string broken = screen_.violation(owner, drawn);
    // One report per test: the first broken frame tells the story.
    if (broken.empty() || reported_) return;
    reported_ = true;
    ADD_FAILURE() << "frame " << engine::Director::getInstance()->getTotalFrames() << ": " << broken;
}

}  // namespace vornik::test
