/*
 * Checks the traffic between the game and its host in both directions. Outgoing calls are recorded
 * by the fixture's host and compared by class, name and arguments. Incoming callbacks are free
 * functions that only queue work: their custom event reaches the listeners when the next frame
 * runs. The last test stands outside the fixture because it needs a process with no current
 * GameContext.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/app/HostCallbacks.h"
#include "game/config/AppInfo.h"
#include "game/context/GameContext.h"
#include "game/platform/CustomEvents.h"
#include "game/platform/NativeManager.h"
#include "game/platform/ReachabilityManager.h"
#include "host/HostMethods.h"
#include "support/GameFixture.h"

using namespace game;

namespace {

using host::HostValue;
using Values = std::vector<HostValue>;

class NativeManagerTest : public vornik::test::GameTest {};

TEST_F(NativeManagerTest, EachOperationCallsItsHostMethodWithItsArgumentsInOrder) {
    struct Case {
        std::function<void()> operation;
        const char* className;
        const char* name;
        Values args;
    };
    // The share's callback, null here, stays on the game's side, so only its two strings are
    // expected at the host. The network check is the one operation that goes to the reachability
    // class.
    const std::vector<Case> cases = {
        {[this] { context().nativeManager().openURL("https://example.com/?a=1"); }, host::kActivityClass, "openURL",
         {std::string("https://example.com/?a=1")}},
        {[this] { context().nativeManager().copyToClipBoard("KEY"); }, host::kActivityClass, "copyToClipBoard", {std::string("KEY")}},
        {[this] { context().nativeManager().shareTwitter("text", "/tmp/shot.png", nullptr); }, host::kActivityClass, "shareTwitter",
         {std::string("text"), std::string("/tmp/shot.png")}},
        {[this] { context().nativeManager().confirmMessage("Watch?", "Yes", "No"); }, host::kActivityClass, "confirmMessage",
         {std::string("Watch?"), std::string("Yes"), std::string("No")}},
        {[this] { context().nativeManager().showVideoReward(); }, host::kActivityClass, "showVideoReward", {}},
        {[this] { context().nativeManager().showInterstitial(); }, host::kActivityClass, "showInterstitial", {}},
        {[this] { context().nativeManager().sendScreen("正解1_2"); }, host::kActivityClass, "sendScreen", {std::string("正解1_2")}},
        {[this] { context().nativeManager().sendRetention("10clear"); }, host::kActivityClass, "sendRetention",
         {std::string("10clear")}},
        {[] { ReachabilityManager::checkNetwork(); }, host::kReachabilityClass, "checkNetwork", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the previous case's call, so the count of one below belongs to this operation
        // alone.
        host.clear();
        c.operation();
        const auto calls = host.calls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].className, c.className);
        EXPECT_EQ(calls[0].name, c.name);
        EXPECT_EQ(calls[0].args, c.args);
    }
}

TEST_F(NativeManagerTest, QueriesAnswerWhatTheHostSays) {
    host.setLanguageCode("en");
    host.setVideoReady(false);
    EXPECT_EQ(context().nativeManager().getLanguageCode(), "en");
    EXPECT_FALSE(context().nativeManager().isReadyVideo());
    // Changing the host's answer between two queries shows that the first one, false, is not
    // remembered.
    host.setVideoReady(true);
    EXPECT_TRUE(context().nativeManager().isReadyVideo());
}

TEST_F(NativeManagerTest, MissingHostMethodsGiveDefaultsAndDoNothing) {
    for (const host::MethodSpec& spec : host::kHostMethods) host.leaveOut(spec.name);
    // The host would say yes, so the false expected below can only be the default for a missing
    // method.
    host.setVideoReady(true);

    EXPECT_EQ(context().nativeManager().getLanguageCode(), "");
    EXPECT_FALSE(context().nativeManager().isReadyVideo());
    bool shared = false;
    context().nativeManager().shareTwitter("text", "image.png", [&] { shared = true; });
    EXPECT_FALSE(shared);
    context().nativeManager().confirmMessage("m", "y", "n");
    context().nativeManager().showVideoReward();
    ReachabilityManager::checkNetwork();
    EXPECT_TRUE(host.calls().empty());

    // No host at all behaves the same.
    host::setCurrentHost(nullptr);
    EXPECT_EQ(context().nativeManager().getLanguageCode(), "");
    EXPECT_FALSE(context().nativeManager().isReadyVideo());
    context().nativeManager().openURL("https://example.com");
    // Puts the fixture's host back for whatever runs after the body. The checks above are EXPECTs,
    // which don't return, so a failed one still gets here.
    host::setCurrentHost(&host);
}

TEST_F(NativeManagerTest, ShareCallbackRunsRightAfterTheHostCall) {
    size_t callsSeenByCallback = 0;
    int callbackRuns = 0;
    context().nativeManager().shareTwitter("text", "image.png", [&] {
        ++callbackRuns;
        // Reads the host's record from inside the callback: 1 means the host call came first, 0
        // would mean that the callback ran ahead of it.
        callsSeenByCallback = host.countOf("shareTwitter");
    });
    // Synchronously, without waiting for the share to finish or for a frame.
    EXPECT_EQ(callbackRuns, 1);
    EXPECT_EQ(callsSeenByCallback, 1u);
}

TEST_F(NativeManagerTest, EachCallbackBecomesItsCustomEventOnTheNextFrame) {
    struct Case {
        void (*callback)();
        const char* event;
    };
    // The event names are written out instead of taken from the constants in events, which pins
    // the exact strings that listeners have to match.
    const std::vector<Case> cases = {
        {&adstirSuccess, "adstir_callback_sccess"},     {&adstirFailed, "adstir_callback_failed"},
        {&confirmPositive, "confirm_positive"},         {&confirmNegative, "confirm_negative"},
        {&rakutenPortalClose, "RakutenPortalClose"},    {&adDidCompletePlaying, "rewardBasedVideoAdDidCompletePlaying"},
    };
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    std::vector<std::string> received;
    // All six listeners are in place before the first callback runs, so a callback that raises
    // another case's event is caught as well.
    for (const Case& c : cases) {
        dispatcher->addCustomEventListener(c.event, [&received, name = std::string(c.event)](engine::EventCustom*) {
            received.push_back(name);
        });
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        received.clear();
        c.callback();
        EXPECT_TRUE(received.empty()) << "dispatched before the main thread ran its queue";
        runFrame();
        // Comparing the whole list also fails on an event that is dispatched twice.
        EXPECT_EQ(received, std::vector<std::string>{c.event});
    }
}

TEST_F(NativeManagerTest, AnswerAfterTheListenersWereRemovedReachesNobody) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    int positives = 0;
    int negatives = 0;
    // The scene's protocol: listen for both answers, drop both when one arrives.
    auto dropBoth = [dispatcher] {
        dispatcher->removeCustomEventListeners(events::kConfirmPositive);
        dispatcher->removeCustomEventListeners(events::kConfirmNegative);
    };
    // The listener removes itself along with its partner, so the removal happens while its own
    // event is being dispatched.
    dispatcher->addCustomEventListener(events::kConfirmPositive, [&](engine::EventCustom*) {
        ++positives;
        dropBoth();
    });
    dispatcher->addCustomEventListener(events::kConfirmNegative, [&](engine::EventCustom*) {
        ++negatives;
        dropBoth();
    });

    confirmPositive();
    runFrame();
    // Both answers are queued after the first one dropped the listeners. The frame below
    // dispatches them to nobody, so positives stays at 1 and negatives at 0.
    confirmPositive();
    confirmNegative();
    runFrame();

    EXPECT_EQ(positives, 1);
    EXPECT_EQ(negatives, 0);
    EXPECT_EQ(dispatcher->countCustomEventListeners(events::kConfirmPositive), 0u);
}

TEST_F(NativeManagerTest, UseOtherRectangleIdAnswersTheRemoteSwitch) {
    // Both values are tried, so an answer that ignores the switch fails one of the two checks.
    context().appInfo().useOtherRectangleId = true;
    EXPECT_TRUE(useOtherRectangleId());
    context().appInfo().useOtherRectangleId = false;
    EXPECT_FALSE(useOtherRectangleId());
    // The table of callbacks must hold this very function, compared by address, for the host to
    // get the answers checked above.
    EXPECT_EQ(gameHostCallbacks().useOtherRectangleId, &useOtherRectangleId);
}

// A host thread may ask while no game is being played (before the first, after the last).
TEST(HostCallbacksWithoutAGameTest, UseOtherRectangleIdIsFalse) {
    // States the precondition: if an earlier test left a game current, a false below could come
    // from that game's switch and would prove nothing.
    ASSERT_EQ(game::GameContext::current(), nullptr);
    EXPECT_FALSE(useOtherRectangleId());
}

}  // namespace
