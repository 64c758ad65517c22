#include "game/content/GameManager.h"

#include <gtest/gtest.h>

#include "engine/platform/SettingsStore.h"
#include "support/GameFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

using GameManagerTest = GameTest;

engine::SettingsStore& settings() { return *engine::SettingsStore::getInstance(); }

TEST_F(GameManagerTest, FreshInstallReadsDefaultsWithoutWriting) {
    EXPECT_TRUE(GameManager::getInstance()->isFirstBoot());
    EXPECT_TRUE(GameManager::getInstance()->isSoundEnable());
    EXPECT_TRUE(GameManager::getInstance()->isFirstPlay());
    EXPECT_TRUE(GameManager::getInstance()->notWriteReview());
    EXPECT_EQ(GameManager::getInstance()->getHintCheckCount(), 0);
    EXPECT_FALSE(GameManager::getInstance()->isCheckHint(1, 1));
    EXPECT_TRUE(GameManager::getInstance()->isFirstPlayThisStage(0, 1, 1));
    EXPECT_EQ(GameManager::getInstance()->getCountOfRightAnswer(0), 0);
    EXPECT_TRUE(settings().allEntries().empty());
}

TEST_F(GameManagerTest, FlagsAreStoredUnderTheirKeys) {
    GameManager::getInstance()->updateFirstBoot();
    GameManager::getInstance()->setSoundEnable(false);
    GameManager::getInstance()->setPlayed();
    GameManager::getInstance()->haveWriteReview();
    GameManager::getInstance()->incrementHintCheckCount();
    GameManager::getInstance()->checkHint(3, 2);
    GameManager::getInstance()->setPlayedThisStage(0, 4, 5);
    EXPECT_FALSE(settings().getBoolForKey("FirstBoot", true));
    EXPECT_FALSE(settings().getBoolForKey("SoundEnable", true));
    EXPECT_FALSE(settings().getBoolForKey("FirstPlay", true));
    EXPECT_FALSE(settings().getBoolForKey("notWriteReview", true));
    EXPECT_EQ(settings().getIntegerForKey("CheckHintCount"), 1);
    EXPECT_TRUE(settings().getBoolForKey("CheckHint3-2"));
    EXPECT_FALSE(GameManager::getInstance()->isCheckHint(2, 3));
    EXPECT_FALSE(settings().getBoolForKey("isFirstPlay_0_4_5", true));
    EXPECT_TRUE(GameManager::getInstance()->isFirstPlayThisStage(0, 4, 4));
    GameManager::getInstance()->setSoundEnable(true);
    EXPECT_TRUE(GameManager::getInstance()->isSoundEnable());
}

TEST_F(GameManagerTest, RightAnswerCountsAreKeptPerGroup) {
    GameManager::getInstance()->addCountOfRightAnswer(2);
    GameManager::getInstance()->addCountOfRightAnswer(2);
    EXPECT_EQ(GameManager::getInstance()->getCountOfRightAnswer(2), 2);
    EXPECT_EQ(GameManager::getInstance()->getCountOfRightAnswer(3), 0);
    EXPECT_EQ(settings().getIntegerForKey("addCountOfRightAnswer_2"), 2);
}

TEST_F(GameManagerTest, ReviewPromptIsDueEveryReviewCountOpportunities) {
    const struct {
        int reviewCount;
        std::vector<bool> answers;
        std::vector<int> stored;
    } cases[] = {
        {3, {false, false, true, false, false, true}, {1, 2, 0, 1, 2, 0}},
        {1, {true, true}, {0, 0}},
        {0, {true, true}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reviewCount);
        settings().setIntegerForKey("reachedToThreshold", 0);
        for (size_t i = 0; i < c.answers.size(); ++i) {
            EXPECT_EQ(GameManager::getInstance()->reachedToThreshold(c.reviewCount), c.answers[i]) << "call " << i + 1;
            EXPECT_EQ(settings().getIntegerForKey("reachedToThreshold"), c.stored[i]) << "call " << i + 1;
        }
    }
}

TEST_F(GameManagerTest, CountersStartAtZeroForEveryTest) {
    GameManager* manager = GameManager::getInstance();
    EXPECT_EQ(manager->trapCounter, 0);
    EXPECT_EQ(manager->qaTrapCounter, 0);
    EXPECT_EQ(manager->interstitialCounter, 0);
    manager->trapCounter = 4;
    resetGameState();
    EXPECT_EQ(manager->trapCounter, 0);
}

}  // namespace
}  // namespace vornik::test
