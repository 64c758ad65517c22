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
        ZkFiveManager::getInstance()->hideFIVERectangle();
        five::FiveAd::reset();
        host::setCurrentHost(&host);
    }
};

TEST_F(ZkFiveManagerTest, AHostWithoutTheFivePluginMakesFiveShowingsDoNothing) {
    ZkFiveManager::getInstance()->setupFIVEAd();
    ZkFiveManager::getInstance()->showFIVERectangle(NativeManager::Results);
    ASSERT_NE(ZkFiveManager::getInstance()->currentAd(), nullptr);

    HostWithoutFive bare;
    host::setCurrentHost(&bare);
    five::FiveAd::reset();
    ZkFiveManager::getInstance()->setupFIVEAd();
    EXPECT_FALSE(five::FiveAd::isInitialized());
    // The earlier ad is still taken down; no new one is made.
    ZkFiveManager::getInstance()->showFIVERectangle(NativeManager::Results);
    EXPECT_EQ(ZkFiveManager::getInstance()->currentAd(), nullptr);
    EXPECT_TRUE(five::FiveAd::shownAds().empty());
    ZkFiveManager::getInstance()->hideFIVERectangle();

    host::setCurrentHost(nullptr);
    ZkFiveManager::getInstance()->showFIVERectangle(NativeManager::TrapAd);
    EXPECT_EQ(ZkFiveManager::getInstance()->currentAd(), nullptr);
}

}  // namespace
