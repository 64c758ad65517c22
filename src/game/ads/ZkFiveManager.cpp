/*
 * Keeps a single Five ad in ad_ and positions it in frame pixels. Each showing discards the
 * previous ad before it makes a new one, and both setup and showing return early when the host
 * offers no plugin.
 */
#include "game/ads/ZkFiveManager.h"

#include <algorithm>
#include <memory>

#include "engine/scene/Director.h"
#include "game/context/GameContext.h"
#include "game/platform/NativeManager.h"
#include "game/text/Localize.h"
#include "host/FivePlugin.h"
#include "host/HostInterface.h"

namespace game {

namespace {

// The trap popup's rectangle sits this many frame pixels above the centre.
constexpr int kTrapRaise = 140;

void discard(std::unique_ptr<five::CustomLayoutAd>& ad) {
    if (!ad) return;
    ad->removeFromScreen();
    ad.reset();
}

}  // namespace

ZkFiveManager::ZkFiveManager(GameContext& context) : context_(context) {}

// Defined here because the header only forward-declares CustomLayoutAd, and unique_ptr needs the
// complete type to delete it.
ZkFiveManager::~ZkFiveManager() = default;

ZkFiveManager* ZkFiveManager::getInstance() { return &GameContext::current()->fiveManager(); }

void ZkFiveManager::setupFIVEAd() {
    five::Plugin* sdk = host::currentFivePlugin();
    if (sdk == nullptr) return;
    five::FiveAdConfig config(context_.localize().getString("five_app_id_android"));
    config.formats = {five::FiveAdFormat::CustomLayout};
    config.isTest = false;
    sdk->initialize(config);
    sdk->enableLoading(true);
}

void ZkFiveManager::showFIVERectangle(int place) {
    const engine::Size frame = engine::Director::getInstance()->getFrameSize();
    const int frameWidth = static_cast<int>(frame.width);
    const int frameHeight = static_cast<int>(frame.height);

    // Done before the plugin test, so the old ad goes even when no new one can be made.
    discard(ad_);
    five::Plugin* sdk = host::currentFivePlugin();
    if (sdk == nullptr) return;
    auto& ad = ad_;
    ad = sdk->createCustomLayout(context_.localize().getString("five_rectangle_id_android"), std::min(frameWidth, frameHeight));
    ad->loadAd();
    // An ad that has not loaded yet stays in ad_ without being placed; the next show or hide
    // discards it.
    if (ad->getState() != five::kFiveAdStateLoaded) return;

    const int width = ad->getWidth();
    const int height = ad->getHeight();
    // For a 1080 x 1920 frame and a 1080 x 900 ad, x is 0 and y is 370 for the trap ad (960 - 450
    // - 140) or 570 for other places (1920 - 1350), which leaves half the ad's height free below
    // it.
    const int x = frameWidth / 2 - width / 2;
    const int y = place == NativeManager::TrapAd ? frameHeight / 2 - height / 2 - kTrapRaise
                                                 : static_cast<int>(frameHeight - 1.5 * height);
    ad->addToScreen(x, y);
}

void ZkFiveManager::hideFIVERectangle() { discard(ad_); }

five::CustomLayoutAd* ZkFiveManager::currentAd() { return ad_.get(); }

}  // namespace game
