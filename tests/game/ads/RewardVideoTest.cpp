/*
 * Drives a RewardVideo through its chain of question, answer, video and grant against a host that
 * records calls. The tests watch two things side by side: the calls the host received, and how
 * many listeners still wait on the four reply events. The reward callback stores the id of the
 * thread it ran on, so one vector shows whether, how often and where the grant happened. Replies
 * are followed by frames before the outcome is checked.
 */
#include "game/ads/RewardVideo.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/platform/CustomEvents.h"
#include "support/PopupFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

class RewardVideoTest : public PopupTest {
protected:
    RewardVideoTest() {
        setStringsFile("\"yes\" = \"はい\";\n\"no\" = \"いいえ\";\n");
        host.setVideoReady(true);
        host.clear();
    }

    // Sums the listeners of all four reply events, so one waiting pair gives 2 and an idle object
    // gives 0. A pair left behind by an earlier step shows up as a larger sum.
    static size_t replyListeners() {
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        size_t count = 0;
        for (const char* name : {events::kConfirmPositive, events::kConfirmNegative, events::kVideoSuccess,
                                 events::kVideoFailed}) {
            count += dispatcher->countCustomEventListeners(name);
        }
        return count;
    }

    // The confirmations and videos asked for, in order.
    std::vector<std::string> rewardCalls() const {
        std::vector<std::string> names;
        for (const host::RecordedCall& call : host.calls()) {
            if (call.name == "confirmMessage" || call.name == "showVideoReward") names.push_back(call.name);
        }
        return names;
    }

    std::function<void()> grant() {
        return [this] { granted.push_back(std::this_thread::get_id()); };
    }

    RewardVideo video{context().nativeManager(), context().localize()};
    std::vector<std::thread::id> granted;
};

TEST_F(RewardVideoTest, YesPlaysTheVideoAndAWatchedVideoGrantsOnALaterMainThreadTurn) {
    video.offer("動画を見ますか？", grant());
    ASSERT_EQ(host.countOf("confirmMessage"), 1u);
    const host::RecordedCall ask = host.callsOf("confirmMessage").front();
    EXPECT_EQ(stringArg(ask, 0), "動画を見ますか？");
    EXPECT_EQ(stringArg(ask, 1), "はい");
    EXPECT_EQ(stringArg(ask, 2), "いいえ");
    EXPECT_EQ(host.countOf("showVideoReward"), 0u);

    host.replyConfirm(true);
    runFrame();
    EXPECT_EQ(rewardCalls(), (std::vector<std::string>{"confirmMessage", "showVideoReward"}));
    EXPECT_TRUE(granted.empty());

    // The host answers from its own thread; the grant waits for the main thread's turn.
    std::thread([] {
        // Joining first means the event has certainly been dispatched when the next check runs. An
        // empty list then proves that the grant was put off, not that the reply was still on its
        // way.
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(events::kVideoSuccess);
    }).join();
    EXPECT_TRUE(granted.empty());
    EXPECT_EQ(replyListeners(), 0u);
    runFrame();
    EXPECT_EQ(granted, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(RewardVideoTest, NoOrAFailedVideoGrantsNothingAndLeavesNoListener) {
    video.offer("q", grant());
    host.replyConfirm(false);
    runFrame();
    EXPECT_EQ(host.countOf("showVideoReward"), 0u);
    EXPECT_EQ(replyListeners(), 0u);

    video.offer("q", grant());
    host.replyConfirm(true);
    runFrame();
    host.replyVideo(false);
    advanceFrames(2);
    EXPECT_EQ(host.countOf("showVideoReward"), 1u);
    EXPECT_EQ(replyListeners(), 0u);
    EXPECT_TRUE(granted.empty());
}

TEST_F(RewardVideoTest, AskingAgainKeepsOnePairAndCancelLeavesLaterRepliesWithNobody) {
    video.offer("q", grant());
    video.offer("q", grant());
    // Had the second offer added its pair to the first one, the sum would be 4.
    EXPECT_EQ(replyListeners(), 2u);  // one confirmation pair
    video.cancel();
    EXPECT_EQ(replyListeners(), 0u);
    host.replyConfirm(true);
    runFrame();
    EXPECT_EQ(host.countOf("showVideoReward"), 0u);

    video.play(grant());
    EXPECT_EQ(replyListeners(), 2u);  // one video pair
    video.cancel();
    // With the pair gone, this success must reach nobody. Two frames give a deferred grant time to
    // show itself.
    host.replyVideo(true);
    advanceFrames(2);
    EXPECT_TRUE(granted.empty());
}

}  // namespace
}  // namespace vornik::test
