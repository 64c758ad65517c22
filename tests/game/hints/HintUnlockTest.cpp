/*
 * Checks how the next hint is unlocked from the number already taken, the movie switch and whether
 * a video is ready. Each row of the table also names the confirmation key that belongs to the
 * chosen way.
 */
#include "game/hints/HintUnlock.h"

#include <string>

#include <gtest/gtest.h>

namespace vornik::test {
using namespace ::game;
namespace {

using Way = HintUnlock::Way;

TEST(HintUnlockTest, ThreeFreeHintsThenTheQuestionnaireTheVideoOrTheShare) {
    const struct {
        int taken;
        bool movieSwitch;
        bool videoReady;
        Way way;
        // Readiness is passed as a callback and asked for once at most. With 3 taken and the
        // switch on, the answer decides between Video and Share; with the switch off the
        // questionnaire comes without asking.
        bool asksForVideo;
        const char* confirmation;
    } cases[] = {
        {0, true, true, Way::Free, false, ""},
        {2, true, true, Way::Free, false, ""},
        {2, false, false, Way::Free, false, ""},
        {3, false, true, Way::Questionnaire, false, "qa_hint"},
        {3, false, false, Way::Questionnaire, false, "qa_hint"},
        {3, true, true, Way::Video, true, "movie_hint"},
        {3, true, false, Way::Share, true, "share_hint"},
        {40, true, false, Way::Share, true, "share_hint"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "taken " << c.taken << " switch " << c.movieSwitch << " ready "
                                        << c.videoReady);
        int asked = 0;
        const Way way = HintUnlock::wayFor(c.taken, c.movieSwitch, [&] {
            ++asked;
            return c.videoReady;
        });
        EXPECT_EQ(way, c.way);
        EXPECT_EQ(asked, c.asksForVideo ? 1 : 0);
        EXPECT_EQ(std::string(HintUnlock::confirmationKey(way)), c.confirmation);
    }
}

}  // namespace
}  // namespace vornik::test
