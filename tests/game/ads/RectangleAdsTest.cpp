/*
 * Checks which ad network a rectangle showing or hiding reaches, and in which order the calls go
 * out. A test fixes the lottery by giving one network the only nonzero ratio, calls RectangleAds,
 * and compares the calls read back from the host log. Host calls and Five SDK calls land in that
 * one log, so their order relative to each other is checked as well. The Five ad state and the log
 * are shared by the whole process, so the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/scene/Director.h"
#include "game/ads/RectangleAds.h"
#include "game/ads/ZkFiveManager.h"
#include "game/config/AppInfo.h"
#include "game/platform/NativeManager.h"
#include "host/HostLog.h"
#include "host/five/FiveAd.h"
#include "host/five/FiveAdCustomLayout.h"
#include "support/GameFixture.h"

using namespace game;

namespace {

using Place = NativeManager::RectanglePlace;

// These must match the numbers that AppInfo keeps in lastAdId and lastTrapId, since the tests set
// and compare those fields with them.
constexpr int kAdMob = 0;
constexpr int kFive = 1;
constexpr int kAdGeneration = 2;

// Host calls and Five SDK calls in the order they were made, as "name [args]", read back
// from the host log (the recording host writes its calls there too).
class RectangleAdsTest : public vornik::test::GameTest {
protected:
    // The order matters: the strings file has to be in place before setupRectangle needs the app
    // and slot ids, and the log is opened last so that the calls made by the setup do not appear
    // in a test's expected list.
    RectangleAdsTest() {
        setStringsFile("\"five_app_id_android\" = \"five-app\";\n\"five_rectangle_id_android\" = \"five-slot\";\n");
        five::FiveAd::reset();
        context().fiveManager().hideFIVERectangle();
        context().rectangleAds().setupRectangle(5);
        startLog();
    }

    // Takes down an ad that the test left showing, then clears the shared Five state and closes
    // the shared log, so that nothing carries over into the next test.
    ~RectangleAdsTest() override {
        context().fiveManager().hideFIVERectangle();
        five::FiveAd::reset();
        host::HostLog::shared().close();
    }

    // Opening the same path again starts an empty log, which lets a test drop the calls of its
    // preparation and compare only those that follow. ASSERT_TRUE needs a function that returns
    // void, so the constructor reaches it through this one.
    void startLog() { ASSERT_TRUE(host::HostLog::shared().open(logPath_)); }

    // Each log line is one JSON object. Its args are written out again as compact JSON, so strings
    // keep their quotes and floats their decimal point: showing place 3 at 20 reads as
    // "showRectangle [3,20.0]".
    std::vector<std::string> loggedCalls() const {
        std::vector<std::string> calls;
        std::ifstream in(logPath_);
        for (std::string line; std::getline(in, line);) {
            rapidjson::Document entry;
            entry.Parse(line.c_str());
            EXPECT_FALSE(entry.HasParseError()) << line;
            // The failure is already recorded above; a line that did not parse has no members to
            // read, so it is left out of the result.
            if (entry.HasParseError()) continue;
            rapidjson::StringBuffer args;
            rapidjson::Writer<rapidjson::StringBuffer> writer(args);
            entry["args"].Accept(writer);
            calls.push_back(std::string(entry["name"].GetString()) + " " + args.GetString());
        }
        return calls;
    }

    // Every draw of the normal (or trap) ratios gives this network (none: every ratio 0).
    void drawAlways(int network) {
        AppInfo* info = &context().appInfo();
        info->admobRatio = network == 0 ? 1 : 0;
        info->fiveRatio = network == 1 ? 1 : 0;
        info->adgRatio = network == 2 ? 1 : 0;
    }
    void trapDrawAlways(int network) {
        AppInfo* info = &context().appInfo();
        info->trapAdmobRatio = network == 0 ? 1 : 0;
        info->trapFiveRatio = network == 1 ? 1 : 0;
        info->trapAdgRatio = network == 2 ? 1 : 0;
    }

    // Member initialisers run before the constructor's body, so the path is ready when the body
    // calls startLog.
    std::string logPath_ = writablePath() + "host-log.jsonl";
};

TEST_F(RectangleAdsTest, EachNetworkShowsItsRectangleAndHidesTheOtherTwo) {
    struct Case {
        int network;
        std::vector<std::string> calls;
        bool fiveAdRemains;
    };
    // The expected order is part of the check: the drawn network is shown first and the other two
    // are hidden after it. Five differs in first removing its own earlier ad before it creates,
    // loads and places the new one. When nothing is drawn, only the banner is hidden and the
    // earlier Five ad stays where it was.
    const std::vector<Case> cases = {
        {kAdMob,
         {"hideFooterBanner []", "showRectangle [3,20.0]", "five.removeFromScreen [\"five-slot\"]",
          "hideAdgRectangle [3]"},
         false},
        {kFive,
         {"hideFooterBanner []", "five.removeFromScreen [\"five-slot\"]", "five.createCustomLayout [\"five-slot\",640]",
          "five.loadAd [\"five-slot\"]", "five.addToScreen [0,336]", "hideRectangle [3]", "hideAdgRectangle [3]"},
         true},
        {kAdGeneration,
         {"hideFooterBanner []", "showAdgRectangle [3,20.0]", "five.removeFromScreen [\"five-slot\"]",
          "hideRectangle [3]"},
         false},
        {AppInfo::kNoNetwork, {"hideFooterBanner []"}, true},  // every ratio 0
    };
    context().appInfo().rectangleOn = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.network);
        // A Five ad from an earlier showing is on screen, so that its removal shows in the log.
        context().fiveManager().showFIVERectangle(Place::Results);
        // Opened again here so that the calls of the Five showing just above are not counted.
        startLog();
        drawAlways(c.network);

        context().rectangleAds().showRectangle(Place::Results, 20.0f);

        EXPECT_EQ(loggedCalls(), c.calls);
        EXPECT_EQ(context().appInfo().lastAdId, c.network);
        EXPECT_EQ(five::FiveAd::shownAds().size(), c.fiveAdRemains ? 1u : 0u);
        EXPECT_EQ(context().fiveManager().currentAd() != nullptr, c.fiveAdRemains);
    }
}

TEST_F(RectangleAdsTest, FiveThenAdMobAtOnePlaceDestroysTheFiveAd) {
    context().appInfo().rectangleOn = true;
    drawAlways(kFive);
    context().rectangleAds().showRectangle(Place::Retry, 20.0f);
    ASSERT_EQ(five::FiveAd::shownAds().size(), 1u);

    drawAlways(kAdMob);
    context().rectangleAds().showRectangle(Place::Retry, 20.0f);

    EXPECT_EQ(context().fiveManager().currentAd(), nullptr);
    EXPECT_TRUE(five::FiveAd::shownAds().empty());
    // The one host call comes from the second showing: the first went to Five, which does not use
    // showRectangle.
    ASSERT_EQ(host.countOf("showRectangle"), 1u);
    EXPECT_EQ(host.callsOf("showRectangle")[0].args, (std::vector<host::HostValue>{2, 20.0f}));
}

TEST_F(RectangleAdsTest, RectangleSwitchOffHidesTheBannerOnlyAndTheHideBringsItBack) {
    context().appInfo().rectangleOn = false;
    drawAlways(kAdMob);

    context().rectangleAds().showRectangle(Place::Results, 20.0f);
    EXPECT_EQ(loggedCalls(), (std::vector<std::string>{"hideFooterBanner []"}));

    // The hide does not depend on a rectangle having been shown: the host still gets its hide
    // call, and the banner returns.
    context().rectangleAds().hideRectangle(Place::Results);
    EXPECT_EQ(loggedCalls(), (std::vector<std::string>{"hideFooterBanner []", "hideRectangle [3]", "showFooterBanner []"}));
}

TEST_F(RectangleAdsTest, TrapPlaceUsesTheTrapLotteryWhateverTheRectangleSwitch) {
    AppInfo* info = &context().appInfo();
    info->rectangleOn = false;
    // The normal lottery is set to another network than the trap one, so a draw from the wrong
    // lottery would show up as an AdGeneration call. The value set here must also survive, because
    // a trap showing records its draw in lastTrapId only.
    info->lastAdId = kAdGeneration;
    drawAlways(kAdGeneration);
    trapDrawAlways(kAdMob);

    context().rectangleAds().showRectangle(Place::TrapAd, 400.0f);

    EXPECT_EQ(loggedCalls(), (std::vector<std::string>{"hideFooterBanner []", "showRectangle [1,400.0]",
                                                       "hideAdgRectangle [1]"}));
    EXPECT_EQ(info->lastTrapId, kAdMob);
    EXPECT_EQ(info->lastAdId, kAdGeneration);
}

TEST_F(RectangleAdsTest, HideGoesToTheNetworkOfTheLastDrawForItsPlace) {
    struct Case {
        Place place;
        int lastAdId;
        int lastTrapId;
        std::vector<std::string> calls;
    };
    // TrapAd looks at lastTrapId and the other places at lastAdId, so the two fields differ in
    // each row. The id 9 belongs to no network here and is handled like AdGeneration. In the Five
    // row no Five ad is held, so there is nothing to remove and only the banner call is logged.
    const std::vector<Case> cases = {
        {Place::Results, kAdGeneration, kAdMob, {"hideAdgRectangle [3]", "showFooterBanner []"}},
        {Place::Settings, kAdMob, kAdGeneration, {"hideRectangle [4]", "showFooterBanner []"}},
        {Place::TrapAd, kAdMob, kAdGeneration, {"hideAdgRectangle [1]", "showFooterBanner []"}},
        {Place::TrapAd, kAdGeneration, kAdMob, {"hideRectangle [1]", "showFooterBanner []"}},
        {Place::HintOffer, 9, kAdMob, {"hideAdgRectangle [0]", "showFooterBanner []"}},
        {Place::TrapAd, kAdMob, kFive, {"showFooterBanner []"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "place " << c.place << " lastAdId " << c.lastAdId);
        startLog();
        context().appInfo().lastAdId = c.lastAdId;
        context().appInfo().lastTrapId = c.lastTrapId;
        context().rectangleAds().hideRectangle(c.place);
        EXPECT_EQ(loggedCalls(), c.calls);
    }
}

TEST_F(RectangleAdsTest, FiveHideRemovesTheAdAndShowsTheBanner) {
    context().appInfo().rectangleOn = true;
    drawAlways(kFive);
    context().rectangleAds().showRectangle(Place::HintOffer, 20.0f);
    // Leaves the calls of the showing out, so the list below holds the hide alone.
    startLog();

    context().rectangleAds().hideRectangle(Place::HintOffer);

    EXPECT_EQ(loggedCalls(), (std::vector<std::string>{"five.removeFromScreen [\"five-slot\"]", "showFooterBanner []"}));
    EXPECT_EQ(context().fiveManager().currentAd(), nullptr);
}

TEST_F(RectangleAdsTest, FiveSlotStillLoadingLeavesThePlaceEmpty) {
    // Has to be set before the showing, which creates the ad and starts its load.
    five::FiveAd::setLoadsImmediately(false);
    context().appInfo().rectangleOn = true;
    drawAlways(kFive);

    context().rectangleAds().showRectangle(Place::Results, 20.0f);
    // The manager holds on to the ad while it loads, although it is not placed on screen.
    ASSERT_NE(context().fiveManager().currentAd(), nullptr);
    EXPECT_EQ(context().fiveManager().currentAd()->getState(), five::kFiveAdStateLoading);
    EXPECT_TRUE(five::FiveAd::shownAds().empty());

    // A load that finishes later is not placed either: there is no retry.
    five::FiveAd::completePendingLoads();
    EXPECT_EQ(context().fiveManager().currentAd()->getState(), five::kFiveAdStateLoaded);
    EXPECT_TRUE(five::FiveAd::shownAds().empty());
}

TEST_F(RectangleAdsTest, FivePositionFollowsTheFrameAndThePlace) {
    struct Case {
        float frameWidth, frameHeight;
        int place;
        five::ShownAd expected;
    };
    // The ad is as wide as the frame and five sixths as high, with the fraction dropped: 640 gives
    // 533 and 1080 gives 900. TrapAd gets a smaller y than the other places at the same frame
    // size: 162 against 336, and 370 against 570.
    const std::vector<Case> cases = {
        {640, 1136, Place::Results, {"five-slot", 0, 336, 640, 533}},
        {640, 1136, Place::TrapAd, {"five-slot", 0, 162, 640, 533}},
        {1080, 1920, Place::Retry, {"five-slot", 0, 570, 1080, 900}},
        {1080, 1920, Place::TrapAd, {"five-slot", 0, 370, 1080, 900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameWidth << "x" << c.frameHeight << " place " << c.place);
        // The frame size has to be set before the showing, which works out the position from it.
        engine::Director::getInstance()->setFrameSize(c.frameWidth, c.frameHeight);
        context().fiveManager().showFIVERectangle(c.place);
        const auto shown = five::FiveAd::shownAds();
        // The ad of the previous case is still up when the next one is shown, so a count of one
        // also proves that a new showing replaces the old ad.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].slotId, c.expected.slotId);
        EXPECT_EQ(shown[0].x, c.expected.x);
        EXPECT_EQ(shown[0].y, c.expected.y);
        EXPECT_EQ(shown[0].width, c.expected.width);
        EXPECT_EQ(shown[0].height, c.expected.height);
    }
}

TEST_F(RectangleAdsTest, SetupPreparesAdGenerationOnlyWhenARatioAsksForIt) {
    struct Case {
        int adgRatio;
        int trapAdgRatio;
        std::vector<std::string> calls;
    };
    const std::vector<std::string> withoutAdg = {"setupRectangle [5]", "five.initialize [\"five-app\"]",
                                                 "five.enableLoading [true]"};
    const std::vector<std::string> withAdg = {"setupRectangle [5]", "setupAdgRectangle [5]",
                                              "five.initialize [\"five-app\"]", "five.enableLoading [true]"};
    // One ratio above 0 in either lottery is enough, since AdGeneration could then be drawn. Its
    // setup call comes after the host's own and before Five's.
    const std::vector<Case> cases = {{0, 0, withoutAdg}, {2, 0, withAdg}, {0, 1, withAdg}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.adgRatio << "/" << c.trapAdgRatio);
        // The fixture's constructor has already run the setup once, so each case first clears the
        // Five state that this left.
        five::FiveAd::reset();
        startLog();
        context().appInfo().adgRatio = c.adgRatio;
        context().appInfo().trapAdgRatio = c.trapAdgRatio;

        context().rectangleAds().setupRectangle(5);

        EXPECT_EQ(loggedCalls(), c.calls);
        EXPECT_TRUE(five::FiveAd::isLoadingEnabled());
        EXPECT_EQ(five::FiveAd::config().formats, std::set<five::FiveAdFormat>{five::FiveAdFormat::CustomLayout});
        EXPECT_FALSE(five::FiveAd::config().isTest);
    }
}

TEST_F(RectangleAdsTest, HostWithoutRectangleMethodsMakesShowsAndHidesDoNothing) {
    for (const char* name : {"showRectangle", "hideRectangle", "showAdgRectangle", "hideAdgRectangle",
                             "showFooterBanner", "hideFooterBanner"}) {
        host.leaveOut(name);
    }
    context().appInfo().rectangleOn = true;
    drawAlways(kAdMob);
    context().rectangleAds().showRectangle(Place::Results, 20.0f);
    context().rectangleAds().hideRectangle(Place::Results);
    // An empty log means that a show and a hide both pass quietly when the host has none of these
    // methods.
    EXPECT_TRUE(loggedCalls().empty());
}

}  // namespace
