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
    ~ZkFiveManagerTest() override {
        ZkFiveManager::hideFIVERectangle();
        five::FiveAd::reset();
        host::setCurrentHost(&host);
    }
};

TEST_F(ZkFiveManagerTest, AHostWithoutTheFivePluginMakesFiveShowingsDoNothing) {
    ZkFiveManager::setupFIVEAd();
    ZkFiveManager::showFIVERectangle(NativeManager::Results);
    ASSERT_NE(ZkFiveManager::currentAd(), nullptr);

    HostWithoutFive bare;
    host::setCurrentHost(&bare);
    five::FiveAd::reset();
    ZkFiveManager::setupFIVEAd();
    EXPECT_FALSE(five::FiveAd::isInitialized());
    // The earlier ad is still taken down; no new one is made.
    ZkFiveManager::showFIVERectangle(NativeManager::Results);
    EXPECT_EQ(ZkFiveManager::currentAd(), nullptr);
    EXPECT_TRUE(five::FiveAd::shownAds().empty());
    ZkFiveManager::hideFIVERectangle();

    host::setCurrentHost(nullptr);
    ZkFiveManager::showFIVERectangle(NativeManager::TrapAd);
    EXPECT_EQ(ZkFiveManager::currentAd(), nullptr);
}

}  // namespace
