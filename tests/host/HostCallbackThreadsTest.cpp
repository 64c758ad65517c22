// Host callbacks fired from a host thread while the main thread runs frames and changes its
// listeners: the events must arrive on the main thread, none lost, with no data race.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/app/HostCallbacks.h"
#include "game/platform/CustomEvents.h"
#include "host/HostTestSupport.h"
#include "host/RecordingHost.h"

using namespace game;

namespace {

class HostCallbackThreadsTest : public testing::Test {
protected:
    HostCallbackThreadsTest() { engine::Director::resetInstance(); }
    ~HostCallbackThreadsTest() override { engine::Director::resetInstance(); }

    engine::EventDispatcher* dispatcher() const { return engine::Director::getInstance()->getEventDispatcher(); }
};

TEST_F(HostCallbackThreadsTest, RepliesFromAHostThreadAreDispatchedOnTheMainThread) {
    host::RecordingHost host(gameHostCallbacks());
    std::vector<std::thread::id> videoThreads;
    std::vector<std::thread::id> confirmThreads;
    dispatcher()->addCustomEventListener(events::kVideoSuccess, [&](engine::EventCustom*) {
        videoThreads.push_back(std::this_thread::get_id());
    });
    dispatcher()->addCustomEventListener(events::kConfirmNegative, [&](engine::EventCustom*) {
        confirmThreads.push_back(std::this_thread::get_id());
    });

    host.replyVideo(true, /*fromOtherThread=*/true);
    host.replyConfirm(false, /*fromOtherThread=*/true);
    EXPECT_TRUE(videoThreads.empty());
    EXPECT_TRUE(confirmThreads.empty());

    hosttest::runFrames();
    EXPECT_EQ(videoThreads, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(confirmThreads, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(HostCallbackThreadsTest, ListenersChangeWhileTheHostKeepsCalling) {
    constexpr int kAnswers = 2000;
    int negatives = 0;
    int positives = 0;
    dispatcher()->addCustomEventListener(events::kConfirmNegative, [&](engine::EventCustom*) { ++negatives; });

    std::atomic<bool> hostDone{false};
    std::thread hostThread([&] {
        for (int i = 0; i < kAnswers; ++i) {
            confirmPositive();
            confirmNegative();
        }
        hostDone = true;
    });
    // Meanwhile the main thread does what scenes do: listen just before asking, drop the
    // listeners when an answer comes, and run frames.
    while (!hostDone) {
        dispatcher()->addCustomEventListener(events::kConfirmPositive, [&](engine::EventCustom*) { ++positives; });
        hosttest::runFrames();
        dispatcher()->removeCustomEventListeners(events::kConfirmPositive);
    }
    hostThread.join();
    hosttest::runFrames();

    EXPECT_EQ(negatives, kAnswers) << "every answer arrived exactly once";
    EXPECT_LE(positives, kAnswers);
}

}  // namespace
