/*
 * Checks that showing Five ads does nothing when the current host has no Five plugin, or when
 * there is no host at all. The test first shows an ad on the normal host, then swaps the host and
 * shows again.
 */
#include <gtest/gtest.h>

#include "game/ads/ZkFiveManager.h"
#include "game/platform/NativeManager.h"
#include "host/HostInterface.h"
#include "host/five/FiveAd.h"
#include "support/GameFixture.h"

using namespace game;

namespace {

// A host activity that offers no Five plugin (nor any method).
class HostWithoutFive : public host::Host {};

class ZkFiveManagerTest : public vornik::test::GameTest {
protected:
    ZkFiveManagerTest() { five::FiveAd::reset(); }
    // The ad is taken down before the plugin state is reset, and the fixture's own host is put
    // back because the test replaces it.
    ~ZkFiveManagerTest() override {
        context().fiveManager().hideFIVERectangle();
        five::FiveAd::reset();
        host::setCurrentHost(&host);
    }
};

TEST_F(ZkFiveManagerTest, AHostWithoutTheFivePluginMakesFiveShowingsDoNothing) {
    context().fiveManager().setupFIVEAd();
    context().fiveManager().showFIVERectangle(NativeManager::Results);
    ASSERT_NE(context().fiveManager().currentAd(), nullptr);

    HostWithoutFive bare;
    host::setCurrentHost(&bare);
    // Clears what the first setup initialised; otherwise the check after the second setup would
    // see the old state.
    five::FiveAd::reset();
    context().fiveManager().setupFIVEAd();
    EXPECT_FALSE(five::FiveAd::isInitialized());
    // The earlier ad is still taken down; no new one is made.
    context().fiveManager().showFIVERectangle(NativeManager::Results);
    EXPECT_EQ(context().fiveManager().currentAd(), nullptr);
    EXPECT_TRUE(five::FiveAd::shownAds().empty());
    context().fiveManager().hideFIVERectangle();

    host::setCurrentHost(nullptr);
    context().fiveManager().showFIVERectangle(NativeManager::TrapAd);
    EXPECT_EQ(context().fiveManager().currentAd(), nullptr);
}

}  // namespace
