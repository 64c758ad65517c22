/*
 * Exercises GameManager's flags and counters through its own methods and, for the stored ones,
 * through the settings store underneath. Checking both sides pins the exact key strings, so
 * renaming a key fails here even if the getters and setters still agree with each other. The trap
 * and interstitial counters are plain fields, checked for their starting value and after a state
 * reset.
 */
#include "game/content/GameManager.h"

#include <gtest/gtest.h>

#include "engine/platform/SettingsStore.h"
#include "support/GameFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

using GameManagerTest = GameTest;

engine::SettingsStore& settings() { return *engine::SettingsStore::getInstance(); }

// The empty-store check comes last on purpose: it shows that none of the getters above saved its
// default as a side effect.
TEST_F(GameManagerTest, FreshInstallReadsDefaultsWithoutWriting) {
    EXPECT_TRUE(context().gameManager().isFirstBoot());
    EXPECT_TRUE(context().gameManager().isSoundEnable());
    EXPECT_TRUE(context().gameManager().isFirstPlay());
    EXPECT_TRUE(context().gameManager().notWriteReview());
    EXPECT_EQ(context().gameManager().getHintCheckCount(), 0);
    EXPECT_FALSE(context().gameManager().isCheckHint(1, 1));
    EXPECT_TRUE(context().gameManager().isFirstPlayThisStage(0, 1, 1));
    EXPECT_EQ(context().gameManager().getCountOfRightAnswer(0), 0);
    EXPECT_TRUE(settings().allEntries().empty());
}

TEST_F(GameManagerTest, FlagsAreStoredUnderTheirKeys) {
    context().gameManager().updateFirstBoot();
    context().gameManager().setSoundEnable(false);
    context().gameManager().setPlayed();
    context().gameManager().haveWriteReview();
    context().gameManager().incrementHintCheckCount();
    context().gameManager().checkHint(3, 2);
    context().gameManager().setPlayedThisStage(0, 4, 5);
    // The fallback passed here is the opposite of the expected value, so a missing or misspelled
    // key yields true and fails.
    EXPECT_FALSE(settings().getBoolForKey("FirstBoot", true));
    EXPECT_FALSE(settings().getBoolForKey("SoundEnable", true));
    EXPECT_FALSE(settings().getBoolForKey("FirstPlay", true));
    EXPECT_FALSE(settings().getBoolForKey("notWriteReview", true));
    EXPECT_EQ(settings().getIntegerForKey("CheckHintCount"), 1);
    EXPECT_TRUE(settings().getBoolForKey("CheckHint3-2"));
    // Hint (3, 2) was stored, so asking for (2, 3) shows that the order of the two numbers matters
    // in the key.
    EXPECT_FALSE(context().gameManager().isCheckHint(2, 3));
    EXPECT_FALSE(settings().getBoolForKey("isFirstPlay_0_4_5", true));
    EXPECT_TRUE(context().gameManager().isFirstPlayThisStage(0, 4, 4));
    context().gameManager().setSoundEnable(true);
    EXPECT_TRUE(context().gameManager().isSoundEnable());
}

TEST_F(GameManagerTest, RightAnswerCountsAreKeptPerGroup) {
    context().gameManager().addCountOfRightAnswer(2);
    context().gameManager().addCountOfRightAnswer(2);
    EXPECT_EQ(context().gameManager().getCountOfRightAnswer(2), 2);
    EXPECT_EQ(context().gameManager().getCountOfRightAnswer(3), 0);
    EXPECT_EQ(settings().getIntegerForKey("addCountOfRightAnswer_2"), 2);
}

// With a count of 3 the stored value goes 1, 2, and the third call answers true and puts it back
// to 0. Counts of 1 and 0 both answer true on every call and leave 0 stored.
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
        // The cases share one store, so the counter is cleared to keep a case from starting with
        // what the previous one left.
        settings().setIntegerForKey("reachedToThreshold", 0);
        for (size_t i = 0; i < c.answers.size(); ++i) {
            // This call advances the counter, so it must happen once per step and before the
            // stored value is read.
            EXPECT_EQ(context().gameManager().reachedToThreshold(c.reviewCount), c.answers[i]) << "call " << i + 1;
            EXPECT_EQ(settings().getIntegerForKey("reachedToThreshold"), c.stored[i]) << "call " << i + 1;
        }
    }
}

TEST_F(GameManagerTest, CountersStartAtZeroForEveryTest) {
    GameManager* manager = &context().gameManager();
    EXPECT_EQ(manager->trapCounter, 0);
    EXPECT_EQ(manager->qaTrapCounter, 0);
    EXPECT_EQ(manager->interstitialCounter, 0);
    manager->trapCounter = 4;
    resetGameState();
    // Fetched again because a pointer taken before resetGameState() may not refer to the current
    // manager.
    manager = &context().gameManager();
    EXPECT_EQ(manager->trapCounter, 0);
}

}  // namespace
}  // namespace vornik::test
