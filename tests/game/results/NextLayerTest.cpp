/*
 * Checks the popup shown after a solved question: its answer picture, its answer text and its row
 * of three buttons. A picture name containing "http" counts as remote and is looked up in the
 * cache file first. If it is not there and the name is a real HTTP address, it is downloaded,
 * decoded by the image worker, and then kept both on disk and in the texture cache. The tests play
 * this path against a loopback server, including popups that are gone or fading when the data
 * arrives and data that is no usable picture.
 */
#include "game/results/NextLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"
#include "engine/platform/Image.h"
#include "engine/platform/ImageWorker.h"
#include "engine/platform/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "support/LoopbackServer.h"
#include "support/LayoutRelations.h"
#include "support/PopupFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

using engine::Vec2;

// A picture from a server stands one point right of where a picture from the resources
// stands, 271 above the middle.
const Vec2 kRemotePictureCentre{321, 568 + 271};

// A test first sets up the section and, where wanted, the cache file, and then calls open(). The
// popup is created from both as they stand at that moment, so later changes to the section concern
// only the next opening.
class NextLayerTest : public PopupTest {
protected:
    NextLayerTest() {
        writeImages({{"result/next/bg.png", 600, 1000},
                     {"result/next/btn_share.png", 160, 80},
                     {"result/next/btn_list.png", 140, 70},
                     {"result/next/btn_next.png", 120, 90},
                     {"answer/pic.png", 200, 150}});
        section.answer = "答え";
        // writeCachedPicture() writes to the same place by its path below the writable folder, so
        // the two names must be changed together.
        cacheFile = writablePath() + "cache/1_2_3";
        std::filesystem::create_directories(writablePath() + "cache");
    }

    NextLayer* open() {
        auto* popup = NextLayer::create(context(), section, cacheFile);
        popup->setPosition(320, 568);
        popup->onShare = [this] { outcomes.push_back("share"); };
        popup->onList = [this] { outcomes.push_back("list"); };
        popup->onNext = [this] { outcomes.push_back("next"); };
        scene->addChild(popup);
        audio()->clear();
        return popup;
    }

    /// The answer pictures on the background (sprites other than the background itself).
    static std::vector<engine::Node*> pictures(NextLayer* popup) {
        // Only direct children of the background are looked at, and the buttons and the text area
        // are left out because they are not sprites. The background must exist, as its children
        // are read without a null check.
        engine::Node* bg = findByImage(popup, "image/result/next/bg.png");
        std::vector<engine::Node*> found;
        for (engine::Node* child : bg->getChildren())
            if (dynamic_cast<engine::Sprite*>(child) != nullptr) found.push_back(child);
        return found;
    }

    void writeCachedPicture() { writeFile("cache/1_2_3", makePng(200, 150, {10, 200, 10})); }

    StageManager::SectionData section;
    /// Where the answer picture from a server is kept.
    std::string cacheFile;
    std::vector<std::string> outcomes;
};

TEST_F(NextLayerTest, ResourcePictureIsCentredAboveTheMiddle) {
    section.answerImage = "pic.png";
    NextLayer* popup = open();
    ASSERT_EQ(pictures(popup).size(), 1u);
    EXPECT_EQ(pictures(popup).front()->getDescriptionImage(), "image/answer/pic.png");
    EXPECT_TRUE(centredAcross(pictures(popup).front(), popup));
    // One point left of the remote position is x = 320, the exact middle of the screen, with y =
    // 568 + 271 = 839.
    EXPECT_EQ(worldCentre(pictures(popup).front()), kRemotePictureCentre - Vec2(1, 0));
    EXPECT_EQ(engine::HttpClient::getInstance()->pendingRequests(), 0u);
}

TEST_F(NextLayerTest, CachedPictureOfARemoteNameSitsOnePointRightWithoutARequest) {
    // The file has to be there before the popup is created. The picture is then expected straight
    // after open(), without a frame being run.
    writeCachedPicture();
    // "http" anywhere in the name makes it remote, also after a prefix.
    for (const char* name : {"https://example.invalid/a.png", "cdn_http_a.png"}) {
        // The second name has no address in it at all, yet it is treated as remote and shows the
        // cached picture, not one from the resources.
        section.answerImage = name;
        NextLayer* popup = open();
        ASSERT_EQ(pictures(popup).size(), 1u) << name;
        EXPECT_EQ(worldCentre(pictures(popup).front()), kRemotePictureCentre) << name;
        EXPECT_EQ(engine::HttpClient::getInstance()->pendingRequests(), 0u) << name;
        popup->removeFromParent();
    }
}

TEST_F(NextLayerTest, NamesThatAreNotHttpAddressesAreNeverFetched) {
    for (const char* name : {"cdn_http_a.png", "ftp://example.invalid/http.png", "file:///etc/http"}) {
        // Each name contains "http" and so counts as remote, but none begins with an HTTP scheme:
        // one has no scheme, the others use ftp and file. With no cached picture either, the popup
        // stays without one.
        section.answerImage = name;
        NextLayer* popup = open();
        EXPECT_EQ(engine::HttpClient::getInstance()->pendingRequests(), 0u) << name;
        // A little time passes before looking, so that a picture arriving late would be noticed.
        advance(0.1f);
        EXPECT_TRUE(pictures(popup).empty()) << name;
        popup->removeFromParent();
    }
    EXPECT_FALSE(std::filesystem::exists(cacheFile));
}

TEST_F(NextLayerTest, DownloadedPictureIsShownCachedAndServesTheNextOpening) {
    LoopbackServer server;
    server.serve("/answer.png", makePng(200, 150), 200, "image/png");
    section.answerImage = server.url("/answer.png");

    NextLayer* first = open();
    // The download needs frames to finish, so the test runs them until the picture appears. The
    // ASSERT also guards front() below, which must not be called on an empty list.
    ASSERT_TRUE(runUntil([&] { return !pictures(first).empty(); }));
    EXPECT_EQ(worldCentre(pictures(first).front()), kRemotePictureCentre);
    // The texture is kept under the full address, not under the name of the cache file.
    EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey(section.answerImage), nullptr);
    engine::RefPtr<engine::Image> cached(engine::Image::create());
    // Reading the file back as an image shows that a complete picture was stored, not merely that
    // a file was created.
    ASSERT_TRUE(cached->initWithImageFile(cacheFile));
    EXPECT_EQ(cached->getWidth(), 200);
    first->removeFromParent();

    NextLayer* second = open();
    // The second popup has its picture without any waiting, and the server still counts one
    // request, so it came from what the first opening stored.
    ASSERT_EQ(pictures(second).size(), 1u);
    EXPECT_EQ(worldCentre(pictures(second).front()), kRemotePictureCentre);
    EXPECT_EQ(server.requestCount("/answer.png"), 1);
}

TEST_F(NextLayerTest, DownloadFinishingAfterThePopupIsGoneStillCachesThePicture) {
    LoopbackServer server;
    server.serve("/answer.png", makePng(200, 150), 200, "image/png");
    section.answerImage = server.url("/answer.png");
    // The popup goes while its request is still under way, so whatever handles the answer must
    // manage without the popup and still store the picture.
    open()->removeFromParent();
    runFrame();  // the popup is freed with the frame's pool

    // The file and the texture are waited for separately, so the test does not depend on which is
    // ready first.
    ASSERT_TRUE(runUntil([&] { return std::filesystem::exists(cacheFile); }));
    EXPECT_TRUE(runUntil([&] {
        return engine::TextureCache::getInstance()->getTextureForKey(section.answerImage) != nullptr;
    }));
}

TEST_F(NextLayerTest, PictureArrivingWhileItsSceneFadesOutIsCachedButNotShown) {
    LoopbackServer server;
    // The answer is held back for 300 milliseconds so that it arrives during the fade of half a
    // second started below, neither before it nor after the old scene has gone.
    server.serveSlow("/answer.png", std::chrono::milliseconds(300), makePng(200, 150));
    section.answerImage = server.url("/answer.png");
    auto* director = engine::Director::getInstance();
    // This local name hides the fixture's touch counter of the same name. The fixture's scene is
    // then replaced, because open() adds the popup to whatever scene points to.
    engine::Scene* below = scene;
    scene = engine::Scene::create();
    director->pushScene(scene);
    runFrame();
    // The popup's scene is on its way out, and the reference keeps the popup itself readable until
    // the last line.
    engine::RefPtr<NextLayer> popup(open());
    // The player leaves by the list button's way: the scene is popped with a fade.
    director->popScene();
    director->replaceScene(engine::TransitionFade::create(0.5f, below));
    runFrame();
    ASSERT_TRUE(runUntil([&] { return std::filesystem::exists(cacheFile); }));
    // An empty picture list proves something only once decoding is over. The worker is therefore
    // waited for, and one more frame lets a finished picture be delivered.
    EXPECT_TRUE(runUntil([] { return engine::ImageWorker::getInstance()->pendingJobs() == 0; }));
    runFrame();
    EXPECT_TRUE(pictures(popup.get()).empty());
}

TEST_F(NextLayerTest, PictureBombIsRefusedAndNothingIsShownOrCached) {
    LoopbackServer server;
    // The file claims 30000 by 30000 pixels. That is 900 million, or about 3.6 GB at four bytes
    // each, so it has to be turned down by its declared size before memory is taken for it.
    server.serve("/bomb.png", makePngDeclaring(30000, 30000), 200, "image/png");
    section.answerImage = server.url("/bomb.png");
    NextLayer* popup = open();
    // The waits go in the order of the work: the request must have reached the server before idle
    // queues mean anything. Checked at once, an idle client could just as well be one that had not
    // begun.
    ASSERT_TRUE(runUntil([&] { return server.requestCount("/bomb.png") == 1; }));
    ASSERT_TRUE(runUntil([] {
        return engine::HttpClient::getInstance()->pendingRequests() == 0 &&
               engine::ImageWorker::getInstance()->pendingJobs() == 0;
    }));
    runFrame();
    EXPECT_TRUE(pictures(popup).empty());
    EXPECT_FALSE(std::filesystem::exists(cacheFile));
}

TEST_F(NextLayerTest, FailedOrUndecodableDownloadShowsAndCachesNothing) {
    LoopbackServer server;
    server.serve("/broken.png", "not a picture", 200, "image/png");
    // The first path is not served at all, so the download itself fails. The second arrives with
    // status 200 and fails only when it is decoded.
    for (const char* path : {"/missing.png", "/broken.png"}) {
        section.answerImage = server.url(path);
        NextLayer* popup = open();
        ASSERT_TRUE(runUntil([&] { return server.requestCount(path) == 1; })) << path;
        EXPECT_TRUE(runUntil([] { return engine::HttpClient::getInstance()->pendingRequests() == 0; }));
        advance(0.05f);
        EXPECT_TRUE(pictures(popup).empty()) << path;
        EXPECT_FALSE(std::filesystem::exists(cacheFile)) << path;
        popup->removeFromParent();
    }
}

TEST_F(NextLayerTest, AnswerTextStartsAtTheTopOfItsAreaShortOrLong) {
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "長い答えの文章です。";
    // The three texts are empty, shorter than the area, and 400 characters long, from 40 copies of
    // a ten-character sentence.
    for (const std::string& text : {std::string(), std::string("短い答え"), longText}) {
        section.answer = text;
        NextLayer* popup = open();
        const auto views = findAll(popup, [](engine::Node* n) { return dynamic_cast<engine::ScrollView*>(n) != nullptr; });
        ASSERT_EQ(views.size(), 1u);
        // The filter above let through only scroll views, so the static_cast needs no further
        // check.
        auto* view = static_cast<engine::ScrollView*>(views.front());
        const engine::Rect area = view->getWorldBoundingBox();
        EXPECT_TRUE(liesInside(view, findByImage(popup, "image/result/next/bg.png")));
        EXPECT_TRUE(topToBottom({view, findButton(popup, "image/result/next/btn_share.png")}));
        EXPECT_EQ(area.size, engine::Size(470, 270));
        const auto labels = findText(popup, text);
        // A label is expected for the empty text too, so the popup creates it whatever the answer
        // holds.
        ASSERT_EQ(labels.size(), 1u) << text;
        engine::Node* label = labels.front();
        const float labelHeight = label->getContentSize().height;
        // The inner container is never lower than the visible area. A label 40 high gives 270, and
        // one 900 high gives 900 and can be scrolled.
        EXPECT_EQ(view->getInnerContainerSize(), engine::Size(470, std::max(270.0f, labelHeight))) << text;
        // Coordinates start at the bottom, so a short text placed without regard to the area's
        // height would sit at its lower end. The top edges must meet for every length.
        EXPECT_FLOAT_EQ(label->getWorldBoundingBox().getMaxY(), area.getMaxY()) << text;
        EXPECT_LE(label->getContentSize().width, 470.0f);
        // This makes sure that the long text really overflows, as otherwise the scrolling case
        // would not be covered.
        if (text == longText) {
            EXPECT_GT(labelHeight, 270.0f);
        }
        popup->removeFromParent();
    }
}

TEST_F(NextLayerTest, ButtonsStandInARowEvenlyApartAndOnlyNextLeaves) {
    engine::RefPtr<NextLayer> popup(open());
    const engine::Node* bg = findByImage(popup.get(), "image/result/next/bg.png");
    const engine::Node* shareButton = findButton(popup.get(), "image/result/next/btn_share.png");
    const engine::Node* listButton = findButton(popup.get(), "image/result/next/btn_list.png");
    const engine::Node* nextButton = findButton(popup.get(), "image/result/next/btn_next.png");
    EXPECT_TRUE(centredAcross(shareButton, bg));
    EXPECT_TRUE(leftToRight({listButton, shareButton, nextButton}));
    const engine::Rect share = shareButton->getWorldBoundingBox();
    const engine::Rect list = listButton->getWorldBoundingBox();
    const engine::Rect next = nextButton->getWorldBoundingBox();
    for (const engine::Node* button : {listButton, shareButton, nextButton}) {
        EXPECT_TRUE(liesInside(button, bg));
        EXPECT_FLOAT_EQ(button->getWorldBoundingBox().getMinY(), share.getMinY());  // standing on one line
    }
    EXPECT_LT(share.getMaxY(), worldCentre(bg).y);
    // The gaps between the edges are equal, not the distances between the centres. With pictures
    // 140, 160 and 120 wide and a gap g, the centres lie 150 + g and 140 + g apart.
    EXPECT_FLOAT_EQ(share.getMinX() - list.getMaxX(), next.getMinX() - share.getMaxX());

    tap(Vec2(320, 20));
    // The press starts on next but is released far from it, which must not count.
    slide(Vec2(next.getMidX(), next.getMidY()), Vec2(600, 1100));
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(below->touches(), 0);

    // The rectangles are copies taken before any tap, so they hold good whatever the popup does.
    // Next comes last because it is the one that removes the popup.
    for (const engine::Rect& button : {share, list}) tap(Vec2(button.getMidX(), button.getMidY()));
    EXPECT_NE(popup->getParent(), nullptr);
    tap(Vec2(next.getMidX(), next.getMidY()));
    EXPECT_EQ(outcomes, (std::vector<std::string>{"share", "list", "next"}));
    EXPECT_EQ(effects(), (std::vector<std::string>{"tap.mp3", "tap.mp3", "tap.mp3"}));
    EXPECT_EQ(popup->getParent(), nullptr);
}

}  // namespace
}  // namespace vornik::test
