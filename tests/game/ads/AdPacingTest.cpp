#include "game/ads/AdPacing.h"

#include <functional>

#include <gtest/gtest.h>

#include "engine/action/Action.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/Layer.h"
#include "game/ads/PlayTimeMeter.h"
#include "game/ads/TrapAd.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "game/platform/NativeManager.h"
#include "support/PopupFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

class AdPacingTest : public PopupTest {
protected:
    AdPacingTest() {
        enableRectangles();
        opener = engine::Layer::create();
        scene->addChild(opener);
    }

    // Counts direct children only, which is where the delayed action adds the ad.
    int trapAdsOn(engine::Node* node) const {
        int count = 0;
        for (auto* child : node->getChildren()) count += dynamic_cast<TrapAd*>(child) ? 1 : 0;
        return count;
    }

    engine::Layer* opener = nullptr;
    // Counts one result as a play scene does, then paces it.
    engine::RefPtr<engine::Action> countResult(int threshold, std::function<void()> afterTrapAdded = {}) {
        return AdPacing::paceResult(context(), context().gameManager().trapCounter, threshold, meter, opener,
                                    std::move(afterTrapAdded));
    }
    int counter() { return context().gameManager().trapCounter; }

    PlayTimeMeter meter{context().appInfo(), PlayTimeMeter::kPlayKey,
                        PlayTimeMeter::EntryFormat::WholeSeconds};
};

TEST_F(AdPacingTest, BelowTheThresholdMeasuresThenTheThresholdShowsAnAdAndStartsAgain) {
    context().appInfo().trapOn = false;
    struct Step {
        bool measuring;
        int counterAfter;
        size_t interstitials;
    };
    const Step steps[] = {{true, 1, 0}, {true, 2, 0}, {false, 0, 1}, {true, 1, 1}};
    for (const auto& step : steps) {
        meter.resetMeasurementTiming();
        EXPECT_FALSE(countResult(3));
        EXPECT_EQ(meter.isMeasuring(), step.measuring);
        EXPECT_EQ(counter(), step.counterAfter);
        EXPECT_EQ(host.countOf("showInterstitial"), step.interstitials);
    }
}

TEST_F(AdPacingTest, ThresholdOfZeroOrOneShowsAnAdForEveryResult) {
    context().appInfo().trapOn = false;
    for (int threshold : {0, 1}) {
        host.clear();
        for (int result = 0; result < 3; ++result) {
            countResult(threshold);
            EXPECT_EQ(counter(), 0);
            EXPECT_FALSE(meter.isMeasuring());
        }
        EXPECT_EQ(host.countOf("showInterstitial"), 3u) << threshold;
    }
}

TEST_F(AdPacingTest, TrapAdAppearsAfterTheMeasuredDelayOnTheOpener) {
    context().appInfo().trapOn = true;
    context().appInfo().trapTimings = {{5.0f, 1.0f}};
    engine::SettingsStore::getInstance()->setStringForKey(PlayTimeMeter::kPlayKey, "6,6,6");
    int added = 0;
    auto pending = countResult(1, [&] { ++added; });
    ASSERT_TRUE(pending);
    EXPECT_EQ(counter(), 0);
    EXPECT_EQ(host.countOf("showInterstitial"), 0u);

    advance(0.95f);
    EXPECT_EQ(trapAdsOn(opener), 0);
    EXPECT_EQ(added, 0);
    advance(0.1f);
    EXPECT_EQ(trapAdsOn(opener), 1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(placesOf("showRectangle"), std::vector<int>{NativeManager::TrapAd});

    // Forgetting a finished action is harmless.
    AdPacing::dismissResult(meter, opener, pending);
    EXPECT_FALSE(pending);
    EXPECT_EQ(trapAdsOn(opener), 1);
}

TEST_F(AdPacingTest, DismissingBeforeTheDelayPreventsTheTrapAdAndStoresTheMeasurement) {
    context().appInfo().trapOn = true;
    meter.startMeasurementTiming();
    auto pending = countResult(1);
    ASSERT_TRUE(pending);
    advance(0.1f);
    AdPacing::dismissResult(meter, opener, pending);
    EXPECT_FALSE(pending);
    advance(1.0f);
    EXPECT_EQ(trapAdsOn(opener), 0);
    EXPECT_EQ(host.countOf("showRectangle"), 0u);
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey(PlayTimeMeter::kPlayKey), "0");
}

TEST_F(AdPacingTest, InterstitialEveryCountedRetryOrNextPopup) {
    context().appInfo().interstitialCount = 2;
    for (int popup = 0; popup < 5; ++popup) AdPacing::countInterstitial(context());
    EXPECT_EQ(host.countOf("showInterstitial"), 2u);
    EXPECT_EQ(context().gameManager().interstitialCounter, 1);
}

}  // namespace
}  // namespace vornik::test
