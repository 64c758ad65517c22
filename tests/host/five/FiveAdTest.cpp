/*
 * Checks how Five ads load and how they enter and leave the on-screen list. The SDK's state is
 * static and shared by its ads: it has to be initialised with the served formats and have loading
 * enabled before loadAd can succeed. Loads finish at once or wait for completePendingLoads, as
 * setLoadsImmediately decides. Adding, removing or destroying an ad updates the list and tells the
 * screen observer.
 */
#include "host/five/FiveAd.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/five/FiveAdCustomLayout.h"

namespace {

using five::FiveAd;
using five::FiveAdConfig;
using five::FiveAdCustomLayout;
using five::FiveAdFormat;

class FiveAdTest : public testing::Test {
protected:
    FiveAdTest() { FiveAd::reset(); }
    ~FiveAdTest() override {
        // The observer may refer to local variables of a test that has already ended, so it is
        // cleared before the reset could call it.
        FiveAd::setScreenObserver(nullptr);
        FiveAd::reset();
    }

    // Brings the SDK up in the order a load needs: first the formats, then the loading switch.
    static void start(bool loading, std::set<FiveAdFormat> formats = {FiveAdFormat::CustomLayout}) {
        FiveAdConfig config("app");
        config.formats = std::move(formats);
        FiveAd::initialize(config);
        FiveAd::enableLoading(loading);
    }
};

TEST_F(FiveAdTest, LoadSucceedsOnlyForAStartedSdkServingCustomLayouts) {
    struct Case {
        const char* what;
        bool initialise;
        bool loading;
        std::set<FiveAdFormat> formats;
        bool immediately;
        int state;
    };
    const std::vector<Case> cases = {
        {"not initialised", false, true, {FiveAdFormat::CustomLayout}, true, five::kFiveAdStateError},
        {"loading disabled", true, false, {FiveAdFormat::CustomLayout}, true, five::kFiveAdStateError},
        {"format not served", true, true, {FiveAdFormat::VideoReward}, true, five::kFiveAdStateError},
        {"immediate", true, true, {FiveAdFormat::CustomLayout}, true, five::kFiveAdStateLoaded},
        {"pending", true, true, {FiveAdFormat::CustomLayout}, false, five::kFiveAdStateLoading},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a clean state, because the one before may have left the SDK
        // initialised.
        FiveAd::reset();
        // The first case skips this step, so its loading and formats values have no effect.
        if (c.initialise) start(c.loading, c.formats);
        FiveAd::setLoadsImmediately(c.immediately);
        FiveAdCustomLayout ad("slot", 600);
        ad.loadAd();
        EXPECT_EQ(ad.getState(), c.state);
        EXPECT_EQ(ad.getWidth(), 600);
        // The height follows the width at 6 to 5: 600 gives 500, and a width of 640 gives 533.33,
        // cut to 533.
        EXPECT_EQ(ad.getHeight(), 500);
    }
}

TEST_F(FiveAdTest, PendingLoadsCompleteLaterAndForgetDestroyedAds) {
    start(true);
    FiveAd::setLoadsImmediately(false);
    FiveAdCustomLayout kept("slot", 300);
    kept.loadAd();
    auto dropped = std::make_unique<FiveAdCustomLayout>("slot", 300);
    dropped->loadAd();
    // This ad is destroyed with its load still pending, so the completion below must skip it and
    // not reach a dead object.
    dropped.reset();

    FiveAd::completePendingLoads();

    EXPECT_EQ(kept.getState(), five::kFiveAdStateLoaded);
}

TEST_F(FiveAdTest, ScreenListFollowsAddRemoveAndDestructionAndTellsTheObserver) {
    start(true);
    int changes = 0;
    FiveAd::setScreenObserver([&] { ++changes; });
    auto ad = std::make_unique<FiveAdCustomLayout>("slot-a", 640);
    ad->loadAd();
    ad->addToScreen(0, 336);

    auto shown = FiveAd::shownAds();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].slotId, "slot-a");
    EXPECT_EQ(shown[0].x, 0);
    EXPECT_EQ(shown[0].y, 336);
    EXPECT_EQ(shown[0].width, 640);
    EXPECT_EQ(shown[0].height, 533);
    // Loading doesn't tell the observer, so only the add has been counted.
    EXPECT_EQ(changes, 1);

    ad->removeFromScreen();
    EXPECT_TRUE(FiveAd::shownAds().empty());
    ad->addToScreen(10, 20);
    ad.reset();
    EXPECT_TRUE(FiveAd::shownAds().empty());
    // The four changes are two adds, one removal and the destruction of an ad that was still on
    // screen.
    EXPECT_EQ(changes, 4);
}

}  // namespace
