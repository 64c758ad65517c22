/*
 * Checks when the review prompt is due. Asking has a side effect: isDue() counts the opportunity
 * in the settings store, so the order and number of calls matter, and the tests read the stored
 * count directly.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/SettingsStore.h"
#include "game/content/GameManager.h"
#include "game/menus/ReviewDialog.h"
#include "support/GameFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

class ReviewTimingTest : public GameTest {
protected:
    static int counted() { return engine::SettingsStore::getInstance()->getIntegerForKey("reachedToThreshold", 0); }
};

TEST_F(ReviewTimingTest, DueAtEveryReviewCountthOpportunityUntilThePlayerHasReviewed) {
    // With a review count of 3, the first two calls are counted and the third is due and starts
    // the count again.
    const std::vector<bool> due{false, false, true, false, false, true};
    for (size_t opportunity = 0; opportunity < due.size(); ++opportunity) {
        EXPECT_EQ(ReviewDialog::isDue(context().gameManager(), 3), due[opportunity])
            << "opportunity " << opportunity + 1;
    }
    EXPECT_FALSE(ReviewDialog::isDue(context().gameManager(), 3));
    // The seventh call is the first of a new round, so the stored count is 1.
    EXPECT_EQ(counted(), 1);

    // Once the player has gone to the review page the prompt never comes, and nothing more
    // is counted, whatever the remote count.
    context().gameManager().haveWriteReview();
    for (int reviewCount : {3, 1, 0})
        EXPECT_FALSE(ReviewDialog::isDue(context().gameManager(), reviewCount)) << reviewCount;
    EXPECT_EQ(counted(), 1);
}

TEST_F(ReviewTimingTest, ACountOfOneOrLessMakesEveryOpportunityDue) {
    // Such a count is reached at once, so nothing is left in the store between calls.
    for (int reviewCount : {1, 0, -2}) {
        SCOPED_TRACE(reviewCount);
        EXPECT_TRUE(ReviewDialog::isDue(context().gameManager(), reviewCount));
        EXPECT_TRUE(ReviewDialog::isDue(context().gameManager(), reviewCount));
        EXPECT_EQ(counted(), 0);
    }
}

}  // namespace
}  // namespace vornik::test
