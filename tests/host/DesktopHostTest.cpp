/*
 * Drives a DesktopHost from both sides and checks its overlay, its answers and its log. Calls go
 * in through the game's NativeManager or straight through host::callHost, and the host shows them
 * as nodes under its overlay, the director's notification node. Answers come from replyConfirm and
 * replyVideo when headless, or from taps and a countdown when windowed, and reach the listeners as
 * custom events once frames run. Log files are read after the host is destroyed. A test has to
 * call makeHost before it uses the overlay.
 */
#include "host/DesktopHost.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/event/EventDispatcher.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TreeDump.h"
#include "game/ads/RectangleAds.h"
#include "game/app/HostCallbacks.h"
#include "game/config/AppInfo.h"
#include "game/platform/CustomEvents.h"
#include "game/platform/NativeManager.h"
#include "host/HostAdBox.h"
#include "host/HostOverlay.h"
#include "host/HostTestSupport.h"
#include "host/five/FiveAd.h"
#include "host/five/FiveAdCustomLayout.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

using host::DesktopHost;
using host::HostOverlay;

// Gives each test a new director with a running scene, and records the names of the four answer
// events in the order they arrive. The host itself is left to makeHost, because the tests need
// different options.
class DesktopHostTest : public testing::Test {
protected:
    DesktopHostTest() {
        engine::Director::resetInstance();
        auto* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        // Lets the scene take its place before a test asks the director for the running scene.
        hosttest::runFrames();
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        for (const char* name : {events::kConfirmPositive, events::kConfirmNegative, events::kVideoSuccess,
                                 events::kVideoFailed}) {
            // The name is captured by value because the loop variable changes with each turn. The
            // listener writes into the fixture, whose members outlive the director reset in the
            // destructor body.
            dispatcher->addCustomEventListener(name, [this, name](engine::EventCustom*) { received.push_back(name); });
        }
    }

    ~DesktopHostTest() override {
        // The host has to go while the director that shows its overlay is still there. Left to
        // member destruction, it would go after the destructor body, and so after the director's
        // reset.
        host_.reset();
        engine::Director::resetInstance();
    }

    // Builds the host with fixed answers: language "en", no video ready and a video length of 2 s.
    // The returned reference is valid until host_ is reset or makeHost is called again.
    DesktopHost& makeHost(bool headless, const std::string& logPath = "", bool adsShown = true) {
        DesktopHost::Options options;
        options.adsShown = adsShown;
        options.headless = headless;
        options.languageCode = "en";
        options.videoReady = false;
        options.hostLogPath = logPath;
        options.videoSeconds = 2.0f;
        host_ = std::make_unique<DesktopHost>(gameHostCallbacks(), options);
        return *host_;
    }

    // Needs makeHost first, since host_ is null until then. The host owns what is returned, so
    // fetch it again after making another host.
    HostOverlay* overlay() const { return host_->getOverlay(); }

    vornik::test::TestWorld world_;
    std::vector<std::string> received;
    std::unique_ptr<DesktopHost> host_;
};

TEST_F(DesktopHostTest, AnswersQueriesFromItsOptions) {
    makeHost(true);
    EXPECT_EQ(world_.context().nativeManager().getLanguageCode(), "en");
    EXPECT_FALSE(world_.context().nativeManager().isReadyVideo());
    EXPECT_EQ(engine::Director::getInstance()->getNotificationNode(), overlay());
}

TEST_F(DesktopHostTest, HeadlessConfirmationShowsItsTextsAndWaitsForTheScript) {
    DesktopHost& host = makeHost(true);
    EXPECT_FALSE(host.replyConfirm(true)) << "nothing pending yet";

    world_.context().nativeManager().confirmMessage("Watch a video for a hint?", "Watch", "Not now");
    ASSERT_TRUE(host.isConfirmPending());
    EXPECT_NE(hosttest::findByText(overlay(), "Watch a video for a hint?"), nullptr);
    EXPECT_NE(hosttest::findByText(overlay(), "Watch"), nullptr);
    EXPECT_NE(hosttest::findByText(overlay(), "Not now"), nullptr);

    EXPECT_TRUE(host.replyConfirm(false));
    EXPECT_FALSE(host.isConfirmPending());
    // The pending flag has already dropped without a frame, but the event travels through the
    // director's loop, so frames must run before the received names are compared.
    hosttest::runFrames();
    EXPECT_EQ(received, std::vector<std::string>{events::kConfirmNegative});
    EXPECT_FALSE(host.replyConfirm(true)) << "answered only once";
}

TEST_F(DesktopHostTest, HeadlessVideoEndsOnlyWhenTheScriptSaysSo) {
    DesktopHost& host = makeHost(true);
    EXPECT_FALSE(host.replyVideo(true));
    world_.context().nativeManager().showVideoReward();
    // At 60 frames a second this is 10 s, five times the 2 s set in makeHost, so a countdown would
    // have ended long before.
    hosttest::runFrames(600);
    ASSERT_TRUE(host.isVideoPending()) << "headless videos have no countdown";

    EXPECT_TRUE(host.replyVideo(true));
    hosttest::runFrames();
    EXPECT_EQ(received, std::vector<std::string>{events::kVideoSuccess});
}

TEST_F(DesktopHostTest, WindowedAnswersArriveFromAHostThread) {
    makeHost(false);
    world_.context().nativeManager().confirmMessage("Use a hint?", "Yes", "No");
    // In windowed mode the test answers as a user would, by finding a button through its text and
    // tapping its centre. The question is closed by the tap itself, before any frame is run by the
    // test.
    engine::Node* yes = hosttest::findByText(overlay(), "Yes");
    ASSERT_NE(yes, nullptr);
    hosttest::tap(hosttest::centreOf(yes));
    EXPECT_FALSE(host_->isConfirmPending());

    world_.context().nativeManager().showVideoReward();
    engine::Node* skip = hosttest::findByText(overlay(), "Skip");
    ASSERT_NE(skip, nullptr);
    // Skipping counts as a failed video, which is why kVideoFailed is the second name in the
    // expected list.
    hosttest::tap(hosttest::centreOf(skip));

    // A second video plays its 2 s countdown to the end.
    world_.context().nativeManager().showVideoReward();
    // Two seconds are 120 frames at 60 a second: after 119 the video is still running, and after
    // 121 in all it is over.
    hosttest::runFrames(119);
    EXPECT_TRUE(host_->isVideoPending());
    hosttest::runFrames(2);
    EXPECT_FALSE(host_->isVideoPending());

    // The threads must finish before the last frames run, otherwise an answer still on its way
    // could miss them and the list would come out short.
    host_.reset();  // joins the host threads
    hosttest::runFrames();
    EXPECT_EQ(received, (std::vector<std::string>{events::kConfirmPositive, events::kVideoFailed, events::kVideoSuccess}));
}

TEST_F(DesktopHostTest, ModalBackdropKeepsTouchesFromTheScene) {
    makeHost(true);
    bool sceneTouched = false;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // The assignment also yields true, so the listener claims the touch as well as noting it.
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return sceneTouched = true; };
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);

    world_.context().nativeManager().confirmMessage("Sure?", "Yes", "No");
    // The same point is tapped before and after the answer. The second tap proves that the
    // listener works, so the first result can be put down to the backdrop and not to a listener
    // that never fires.
    hosttest::tap({320.0f, 1000.0f});
    EXPECT_FALSE(sceneTouched);
    host_->replyConfirm(true);
    hosttest::tap({320.0f, 1000.0f});
    EXPECT_TRUE(sceneTouched);
}

// The tag naming an ad box takes the first of its places that crosses none of the game's
// buttons and texts, and is left out when every place does.
TEST_F(DesktopHostTest, AnAdsTagKeepsClearOfTheGamesButtonsAndTexts) {
    makeHost(true);
    host::callHost(host::kActivityClass, "showRectangle", "(IF)V", {2, 20.0f});
    auto* box = dynamic_cast<host::HostAdBox*>(overlay()->getChildByName("rectangle-2"));
    ASSERT_NE(box, nullptr);
    engine::Scene* game = engine::Director::getInstance()->getRunningScene();
    overlay()->keepAdTagsClearOf(game);
    const engine::Rect first = box->getTagBox();
    // The box spans 20 to 620 across and starts 20 from the bottom, so the tag sits 4 units in
    // from both edges: 20 + 4 = 24.
    EXPECT_FLOAT_EQ(first.getMinX(), 24.0f) << "inside the lower left corner";
    EXPECT_FLOAT_EQ(first.getMinY(), 24.0f);

    // A text over that corner sends the tag to the other lower corner.
    auto* text = engine::Label::createWithTTF("Try again", VORNIK_DEFAULT_FONT, 30);
    // Centred on the tag's first place, so the two are sure to cross.
    text->setPosition(first.getMidX(), first.getMidY());
    game->addChild(text);
    overlay()->keepAdTagsClearOf(game);
    const engine::Rect second = box->getTagBox();
    EXPECT_FALSE(second.intersectsRect(text->getWorldBoundingBox()));
    // The right edge of the box is 20 + 600 = 620, and the same inset of 4 gives 616.
    EXPECT_FLOAT_EQ(second.getMaxX(), 616.0f);

    // With the game's buttons and texts over every place, no tag is better than a covering one.
    auto* cover = engine::Label::createWithTTF("x", VORNIK_DEFAULT_FONT, 30);
    // The set dimensions make the label's box as large as the 640 by 1136 screen even though its
    // text is one letter. Centred at 320, 568, it crosses every place a tag could take.
    cover->setDimensions(640, 1136);
    cover->setPosition(320, 568);
    game->addChild(cover);
    overlay()->keepAdTagsClearOf(game);
    EXPECT_EQ(box->getTagBox().size.width, 0.0f);
    const std::string dump = engine::dumpTree(overlay());
    const size_t tag = dump.find("HostAdTag box");
    ASSERT_NE(tag, std::string::npos) << dump;
    // The search is cut to the tag's own line, from its name to the line break, so that a hidden
    // node elsewhere in the dump cannot satisfy it.
    EXPECT_NE(dump.substr(tag, dump.find('\n', tag) - tag).find("visible=0"), std::string::npos) << dump;
}

TEST_F(DesktopHostTest, RectanglesAndBannerAreBoxesAtTheirPlaces) {
    makeHost(true);
    host::callHost(host::kActivityClass, "showRectangle", "(IF)V", {3, 20.0f});
    host::callHost(host::kActivityClass, "showAdgRectangle", "(IF)V", {0, 20.0f});
    host::callHost(host::kActivityClass, "showFooterBanner", "()V", {});

    engine::Node* admob = overlay()->getChildByName("rectangle-3");
    ASSERT_NE(admob, nullptr);
    EXPECT_EQ(admob->getDescriptionText(), "AdMob rectangle 3");
    const engine::Rect box = admob->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 20.0f);
    EXPECT_FLOAT_EQ(box.origin.y, 20.0f);
    EXPECT_FLOAT_EQ(box.size.width, 600.0f);
    EXPECT_FLOAT_EQ(box.size.height, 500.0f);
    // The two networks number their rectangles separately, so a shown rectangle is known by
    // network and number together. Hiding AdMob's 3 below must leave AdGeneration's 0 alone.
    EXPECT_TRUE(overlay()->isRectangleShown(HostOverlay::Network::AdGeneration, 0));
    EXPECT_TRUE(overlay()->isBannerVisible());

    host::callHost(host::kActivityClass, "hideRectangle", "(I)V", {3});
    host::callHost(host::kActivityClass, "hideRectangle", "(I)V", {3});  // hiding twice is harmless
    host::callHost(host::kActivityClass, "hideFooterBanner", "()V", {});
    EXPECT_FALSE(overlay()->isRectangleShown(HostOverlay::Network::AdMob, 3));
    EXPECT_TRUE(overlay()->isRectangleShown(HostOverlay::Network::AdGeneration, 0));
    EXPECT_FALSE(overlay()->isBannerVisible());
}

TEST_F(DesktopHostTest, WithAdsHiddenTheCallsAreLoggedButNoBoxIsDrawn) {
    const std::string logPath = std::string(VORNIK_HOST_TEST_OUTPUT_DIR) + "/desktop-host-ads-hidden.jsonl";
    makeHost(true, logPath, false);
    host::callHost(host::kActivityClass, "showRectangle", "(IF)V", {3, 20.0f});
    host::callHost(host::kActivityClass, "showAdgRectangle", "(IF)V", {0, 20.0f});
    host::callHost(host::kActivityClass, "showFooterBanner", "()V", {});
    world_.context().nativeManager().showInterstitial();
    // The whole dump is compared, so an ad box or banner drawn by mistake would add a line and
    // fail the test.
    EXPECT_EQ(engine::dumpTree(overlay()),
              "HostOverlay box=0,0,640,1136 visible=1\n"
              "  HostButton box=0,0,640,1136 visible=1 name=\"interstitial\"\n"
              "    Label box=181,546,278,45 visible=1 text=\"Interstitial ad\"\n"
              "    HostButton box=400,1036,220,80 visible=1 text=\"Close\"\n"
              "end\n")
        << "the interstitial is no ad box: it still shows";
    // Destroying the host ends its log before the file is read back.
    host_.reset();
    std::ifstream in(logPath);
    int calls = 0;
    // The comparison adds 1 for a line that holds a call and 0 for others. The expected four are
    // the two rectangles, the banner and the interstitial.
    for (std::string line; std::getline(in, line);) calls += line.find("\"kind\":\"call\"") != std::string::npos;
    EXPECT_EQ(calls, 4);
}

TEST_F(DesktopHostTest, TheOverlayDumpsEachThingShownByKindWithItsButtons) {
    makeHost(true);
    host::callHost(host::kActivityClass, "showRectangle", "(IF)V", {2, 20.0f});
    world_.context().nativeManager().confirmMessage("Sure?", "Yes", "No");
    world_.context().nativeManager().showVideoReward();
    const std::string dump = engine::dumpTree(overlay());
    // A line break and two spaces at the start pin a line to a direct child of the overlay. The
    // buttons and texts are matched without their indentation or boxes, so their layout may change
    // freely.
    for (const char* line : {"\n  HostAdBox box=20,20,600,500 visible=1 name=\"rectangle-2\" text=\"AdMob rectangle 2\"\n",
                             "\n  Node box=0,0,640,1136 visible=1 name=\"video\"\n",
                             " visible=1 text=\"Skip\"\n",
                             "\n  Node box=0,0,640,1136 visible=1 name=\"confirm\"\n",
                             " visible=1 text=\"Sure?\"\n", " visible=1 text=\"Yes\"\n", " visible=1 text=\"No\"\n"}) {
        EXPECT_NE(dump.find(line), std::string::npos) << line << " in\n" << dump;
    }
    // The dump lists nodes from back to front. The confirmation was asked for before the video and
    // still comes after it, so its place does not follow the order of the calls.
    EXPECT_LT(dump.find("name=\"video\""), dump.find("name=\"confirm\"")) << "the confirmation is in front";
}

TEST_F(DesktopHostTest, SharesCopiesAndAddressesLeaveANoticeForAWhile) {
    makeHost(true);
    struct Case {
        const char* method;
        const char* signature;
        std::vector<host::HostValue> args;
        std::string notice;
    };
    // Longer than the 80 bytes a notice keeps of its text, so this case has to end in an ellipsis.
    const std::string longText(200, 'a');
    auto japanese = [](int letters) {
        std::string text;
        for (int i = 0; i < letters; ++i) text += "あ";
        return text;
    };
    const std::vector<Case> cases = {
        {"shareTwitter", "(SS)V", {std::string("I cleared stage 3!"), std::string("/tmp/shot.png")},
         "Shared: I cleared stage 3!"},
        {"copyToClipBoard", "(S)V", {std::string("KEYWORD")}, "Would copy to the clipboard: KEYWORD"},
        {"openURL", "(S)V", {std::string("https://example.com/app")},
         "Would open in the browser: https://example.com/app"},
        {"openURL", "(S)V", {std::string("file:///etc/passwd")},
         "Not opened (only web addresses are): file:///etc/passwd"},
        {"shareTwitter", "(SS)V", {longText, std::string()}, "Shared: " + longText.substr(0, 80) + "…"},
        // Cut between letters, never inside one: 26 three-byte letters fit in 80 bytes.
        {"copyToClipBoard", "(S)V", {japanese(100)}, "Would copy to the clipboard: " + japanese(26) + "…"},
    };
    for (const Case& c : cases) {
        host::callHost(host::kActivityClass, c.method, c.signature, c.args);
        EXPECT_TRUE(overlay()->isNoticeShown()) << c.method;
        EXPECT_NE(hosttest::findByText(overlay(), c.notice), nullptr) << c.notice << "\n" << engine::dumpTree(overlay());
    }
    // The cases above run no frames between them, so the wait starts from the last notice. At 60
    // frames a second, 160 frames are about 2.7 s.
    hosttest::runFrames(160);
    EXPECT_FALSE(overlay()->isNoticeShown()) << "gone after a few seconds";
}

TEST_F(DesktopHostTest, TrapRectangleOffsetIsInFramePixels) {
    // The frame is twice the 640 by 1136 design size in both directions, so an offset of 800 frame
    // pixels becomes 800 / 2 = 400 in the overlay.
    engine::Director::getInstance()->setFrameSize(1280.0f, 2272.0f);
    makeHost(true);
    host::callHost(host::kActivityClass, "showRectangle", "(IF)V", {1, 800.0f});
    engine::Node* box = hosttest::findByText(overlay(), "AdMob rectangle 1");
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->getWorldBoundingBox().origin.y, 400.0f);
}

TEST_F(DesktopHostTest, FiveAdsOnScreenAreDrawnWhereTheSdkPutThem) {
    makeHost(true);
    // The SDK's state is static and outlives a test, so it is reset both before use and at the
    // end. Initializing and enabling loading come before the ad is made and loaded.
    five::FiveAd::reset();
    five::FiveAdConfig config("app");
    config.formats = {five::FiveAdFormat::CustomLayout};
    five::FiveAd::initialize(config);
    five::FiveAd::enableLoading(true);
    auto ad = std::make_unique<five::FiveAdCustomLayout>("slot", 640);
    ad->loadAd();
    ad->addToScreen(0, 336);

    engine::Node* five = overlay()->getChildByName("five");
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->getDescriptionText(), "Five rectangle");
    const engine::Rect box = five->getWorldBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 0.0f);
    // The SDK counts y down from the top of the screen and the overlay counts up from the bottom.
    // With a top at 336 and a height of 533, the lower edge is at 1136 - 336 - 533 = 267.
    EXPECT_FLOAT_EQ(box.origin.y, 1136.0f - 336.0f - 533.0f);
    EXPECT_FLOAT_EQ(box.size.height, 533.0f);

    // Destroying the ad object is enough to take its box off the overlay; no separate call removes
    // it.
    ad.reset();
    EXPECT_EQ(hosttest::findByText(overlay(), "Five rectangle"), nullptr);
    five::FiveAd::reset();
}

TEST_F(DesktopHostTest, OnlyWebAddressesGoToTheOpener) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme is compared without regard to case, and a scheme with nothing after it is
    // refused, as is an empty text.
    const std::vector<Case> cases = {
        {"https://example.com/app", true}, {"HTTP://example.com", true},   {"--help", false},
        {"file:///etc/passwd", false},     {"javascript:alert(1)", false}, {"https://", false},
        {"", false},                       {"line://ti/p/@x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopHost::isOpenableUrl(c.url), c.opened) << c.url;
}

TEST_F(DesktopHostTest, ScreenshotOfARectangleAndAConfirmationOverAScene) {
    std::unique_ptr<engine::RenderContext> context(engine::RenderContext::createOffscreen(640, 1136));
    ASSERT_NE(context, nullptr);
    engine::Director* director = engine::Director::getInstance();
    // The director is given a plain pointer while the test keeps ownership, so it must be cleared
    // before the context is destroyed at the end of the test.
    director->setRenderContext(context.get());

    auto* scene = engine::Scene::create();
    auto* background = engine::LayerColor::create(engine::Color4B{250, 230, 160, 255});
    scene->addChild(background);
    auto* title = engine::Label::createWithTTF("Stage 3 cleared!", VORNIK_DEFAULT_FONT, 48.0f);
    title->setTextColor(engine::Color4B{120, 60, 0, 255});
    title->setPosition(320.0f, 1000.0f);
    scene->addChild(title);
    director->replaceScene(scene);
    hosttest::runFrames();

    const std::string logPath = std::string(VORNIK_HOST_TEST_OUTPUT_DIR) + "/desktop-host-screenshot.jsonl";
    DesktopHost& host = makeHost(true, logPath);
    AppInfo* info = &world_.context().appInfo();
    // With rectangles on and the ratio set for AdMob, the game asks for an AdMob rectangle and
    // hides the AdGeneration one, as the log lines below show. Both settings are put back at the
    // end.
    info->rectangleOn = true;
    info->admobRatio = 1;
    world_.context().rectangleAds().showRectangle(NativeManager::Results, 20.0f);
    world_.context().nativeManager().confirmMessage("Watch a video to see the answer?", "Watch", "Not now");
    hosttest::runFrames();
    director->drawScene();

    const std::string shot = std::string(VORNIK_HOST_TEST_OUTPUT_DIR) + "/desktop-host-rectangle-confirm.png";
    ASSERT_TRUE(context->saveScreenshot(shot));
    std::cout << "screenshot: " << shot << "\nhost log: " << logPath << std::endl;

    // The rectangle's blue outline shows through the dimmed backdrop below the card, and the
    // scene's yellow shows through the rectangle; the card is light.
    const engine::Color4B outline = context->readPixel(22, 270);
    EXPECT_GT(outline.b, outline.r);
    const engine::Color4B inBox = context->readPixel(320, 60);
    EXPECT_GT(inBox.r, inBox.b);
    const engine::Color4B onCard = context->readPixel(320, 568);
    EXPECT_GT(onCard.r, 200);
    EXPECT_GT(onCard.g, 200);

    ASSERT_TRUE(host.replyConfirm(true));
    // Ends the log before it is read. The local reference host must not be used from here on.
    host_.reset();
    std::ifstream in(logPath);
    std::vector<std::string> lines;
    // Drops what stands before the kind, so the comparison rests on the kind, name, arguments and
    // order of the entries.
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find(",\"kind\"")));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"(,"kind":"call","name":"hideFooterBanner","args":[]})",
                         R"(,"kind":"call","name":"showRectangle","args":[3,20.0]})",
                         R"(,"kind":"call","name":"hideAdgRectangle","args":[3]})",
                         R"(,"kind":"call","name":"confirmMessage","args":["Watch a video to see the answer?","Watch","Not now"]})",
                         R"(,"kind":"callback","name":"confirmPositive","args":[]})",
                     }));
    director->setRenderContext(nullptr);
    info->rectangleOn = false;
    info->admobRatio = 0;
}

}  // namespace
