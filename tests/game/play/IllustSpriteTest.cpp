#include "game/play/IllustSprite.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/Image.h"
#include "engine/platform/ImageWorker.h"
#include "engine/platform/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionFade.h"
#include "game/play/QuiloScrollView.h"
#include "support/LoopbackServer.h"
#include "support/PopupFixture.h"

namespace vornik::test {
using namespace ::game;
namespace {

// The illustration is 1200 x 2000 pixels: it fills the 600-point viewport at zoom 0.5 and
// its lower 200 points lie below the viewport at the start.
constexpr int kImageWidth = 1200;
constexpr int kImageHeight = 2000;
const engine::Vec2 kViewOrigin(20, 200);

class IllustSpriteTest : public PopupTest {
protected:
    IllustSpriteTest() {
        writeImage("illust/riddle.png", kImageWidth, kImageHeight);
        for (int i = 1; i <= 7; ++i) writeImage("play/touch_" + std::to_string(i) + ".png", 60, 60);
        stage.stageId = 5;
        stage.illust = "riddle.png";
        stage.groupId = 1;
        cacheFile = stage.imageDir(context().localize());
        std::filesystem::create_directories(std::filesystem::path(cacheFile).parent_path());
    }

    IllustSprite* place(const StageManager::SectionData& section = {}) {
        auto* view = IllustSprite::create(context(), stage, section);
        view->setPosition(kViewOrigin);
        view->onAnswerTap = [this](bool right) { verdicts.push_back(right); };
        scene->addChild(view);
        audio()->clear();
        return view;
    }

    static StageManager::SectionData answerAt(float x, float yFromTop, float size) {
        StageManager::SectionData section;
        section.answerX = x;
        section.answerY = yFromTop;
        section.answerSize = engine::Size(size, size);
        return section;
    }

    // A point of the illustration (x from the left, y from the top) as a screen point.
    static engine::Vec2 screenOf(float x, float yFromTop) {
        return engine::Vec2(kViewOrigin.x + x * 0.5f, (kImageHeight - yFromTop) * 0.5f);
    }

    void writeCacheFile(const std::string& bytes) const { std::ofstream(cacheFile, std::ios::binary) << bytes; }

    StageManager::StageData stage;
    /// Where the stage's downloaded illustration is kept.
    std::string cacheFile;
    std::vector<bool> verdicts;  ///< what onAnswerTap reported, in order
};

TEST_F(IllustSpriteTest, ViewportShowsTheImageAcrossItsWidthFromTheTopLeft) {
    auto* view = place();
    auto* scroll = view->getScrollView();
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(view->getContentSize(), engine::Size());
    EXPECT_EQ(scroll->getViewSize(), engine::Size(600, 800));
    EXPECT_FLOAT_EQ(scroll->getZoomScale(), 0.5f);
    EXPECT_FLOAT_EQ(scroll->getMinScale(), 0.5f);
    EXPECT_FLOAT_EQ(scroll->getMaxScale(), 2.0f);
    EXPECT_FALSE(scroll->isBounceable());
    EXPECT_FALSE(scroll->isSwallowTouches());
    EXPECT_EQ(scroll->getContentOffset(), engine::Vec2(0, -200));
    EXPECT_EQ(view->getIllustImage()->getFileName(), "image/illust/riddle.png");
}

TEST_F(IllustSpriteTest, AnswerRectangleIncludesItsEdgesAndMeasuresYFromTheTop) {
    struct Case {
        const char* what;
        StageManager::SectionData section;
        engine::Vec2 tapped;  // illustration point, y from the top
        bool inside;
    };
    const Case cases[] = {
        {"on the right edge of a rectangle at the image border", answerAt(100, 1000, 200), {200, 1000}, true},
        {"on the image's left border", answerAt(100, 1000, 200), {0, 1000}, true},
        {"just right of the rectangle", answerAt(100, 1000, 200), {202, 1000}, false},
        {"answerY 0 centres on the top edge", answerAt(600, 0, 200), {600, 100}, true},
        {"the top edge itself", answerAt(600, 0, 200), {600, 0}, true},
        {"just below the rectangle at the top", answerAt(600, 0, 200), {600, 104}, false},
        {"y is not measured from the bottom", answerAt(600, 1900, 100), {600, 100}, false},
    };
    for (const auto& c : cases) {
        auto* view = place(c.section);
        tap(screenOf(c.tapped.x, c.tapped.y));
        ASSERT_TRUE(view->isAnswered()) << c.what;
        EXPECT_EQ(view->answerCheck(), c.inside) << c.what;
        advance(1.5f);  // the tap animation, then the report with the same verdict
        EXPECT_EQ(verdicts, std::vector<bool>{c.inside}) << c.what;
        verdicts.clear();
        view->removeFromParent();
    }
}

TEST_F(IllustSpriteTest, StillTouchesBecomeTapsWhileDragsAndPinchesDoNot) {
    struct Case {
        const char* what;
        engine::Vec2 moveBy;
        float zoomDuringTouch;  // 0: unchanged
        bool accepted;
    };
    const Case cases[] = {
        {"20.9 points in x truncates to 20", {20.9f, 0}, 0, true},
        {"21 points in x is a drag", {21, 0}, 0, false},
        {"21 points down is a drag", {0, -21}, 0, false},
        {"a pinch changing the zoom by 0.0625", {5, 5}, 0.5625f, true},
        {"a pinch changing the zoom by 0.125", {0, 0}, 0.625f, false},
    };
    for (const auto& c : cases) {
        auto* view = place();
        const engine::Vec2 start(320, 600);
        touchInjector().down(0, start);
        if (c.zoomDuringTouch > 0) view->getScrollView()->setZoomScale(c.zoomDuringTouch);
        touchInjector().up(0, start + c.moveBy);

        EXPECT_EQ(view->isAnswered(), c.accepted) << c.what;
        EXPECT_EQ(effects(), std::vector<std::string>{"play_tap.mp3"}) << c.what;
        view->removeFromParent();
    }
}

// The viewport pans and zooms with the very touches it shows the view: a drag moves the
// image and a pinch zooms it, neither is an answer, and a cancelled touch leaves nothing
// claimed, so the next tap is taken.
TEST_F(IllustSpriteTest, TheViewportPansAndZoomsWithTheTouchesItShowsTheView) {
    auto* view = place();
    auto* scroll = view->getScrollView();
    touchInjector().drag({320, 600}, {320, 700});
    EXPECT_EQ(scroll->getContentOffset(), engine::Vec2(0, -100));
    touchInjector().pinch({320, 600}, 2.0f);
    EXPECT_GT(scroll->getZoomScale(), 0.5f);
    EXPECT_FALSE(view->isAnswered());

    touchInjector().down(0, {320, 600});
    touchInjector().cancel(0);
    EXPECT_FALSE(view->isAnswered());
    tap({320, 600});
    EXPECT_TRUE(view->isAnswered());
}

TEST_F(IllustSpriteTest, CheckUsesTheZoomOfTheLastTouchEndAndTheCurrentOffset) {
    auto* view = place(answerAt(600, 1000, 40));
    auto* scroll = view->getScrollView();
    tap(screenOf(600, 1000));
    ASSERT_TRUE(view->isAnswered());

    // Zooming without a touch end does not change the zoom the check uses.
    scroll->setZoomScale(1.0f);
    scroll->setContentOffset(engine::Vec2(0, -200));
    EXPECT_TRUE(view->answerCheck());

    // Panning while the animation runs moves the tested point with the image.
    scroll->setZoomScale(0.5f);
    scroll->setContentOffset(engine::Vec2(0, -100));
    EXPECT_FALSE(view->answerCheck());
}

TEST_F(IllustSpriteTest, AcceptedTapAnimatesForATwiceSevenFrameLoopThenReports) {
    auto* view = place();
    tap({320, 600});
    ASSERT_EQ(view->getChildrenCount(), 2u);  // viewport, flash
    auto* flash = dynamic_cast<engine::Sprite*>(view->getChildren().back());
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getPosition(), view->convertToNodeSpace({320, 600}));

    advance(1.35f);
    EXPECT_EQ(verdicts.size(), 0u);
    advance(0.1f);
    EXPECT_EQ(verdicts.size(), 1u);
    EXPECT_EQ(view->getChildrenCount(), 1u);

    // Answered: no touch is claimed any more, so no tap sound either.
    audio()->clear();
    tap({320, 600});
    advance(1.5f);
    EXPECT_TRUE(effects().empty());
    EXPECT_EQ(verdicts.size(), 1u);
}

TEST_F(IllustSpriteTest, TouchesOutsideTheViewportAreNotClaimed) {
    auto* view = place();
    tap({10, 600});
    tap({320, 1010});
    EXPECT_FALSE(view->isAnswered());
    EXPECT_TRUE(effects().empty());
}

class IllustDownloadTest : public IllustSpriteTest {
protected:
    IllustDownloadTest() {
        server.serve("/riddle.png", makePng(300, 400), 200, "image/png");
        stage.illust = server.url("/riddle.png");
    }

    bool cacheFileDecodes() const {
        engine::RefPtr<engine::Image> image(engine::Image::create());
        return std::filesystem::exists(cacheFile) && image->initWithImageFile(cacheFile) &&
               image->getWidth() == 300;
    }

    LoopbackServer server;
};

// Where the view's scene is when the picture comes back, the way the play scene is built and
// pushed with a fade: the reply lands before the scene's first frame, during its fade, after
// it, and after the player has left again.
class IllustArrivalTest : public IllustDownloadTest {
protected:
    /// A scene of its own holding a view, pushed over the running one with a 0.5 s fade.
    IllustSprite* pushSceneWithView() {
        playScene = engine::Scene::create();
        auto* view = IllustSprite::create(context(), stage, answerAt(150, 200, 100));
        view->setPosition(kViewOrigin);
        view->onAnswerTap = [this](bool right) { verdicts.push_back(right); };
        playScene->addChild(view);
        engine::Director::getInstance()->pushScene(engine::TransitionFade::create(0.5f, playScene));
        return view;
    }

    /// Lets the reply and the decode finish in real time without running a frame, then runs
    /// the two frames that hand them on: the reply's, then the decoded picture's.
    void deliver() {
        ASSERT_TRUE(waitReal([] { return engine::HttpClient::getInstance()->pendingRequests() == 0; }));
        runFrame();
        ASSERT_TRUE(waitReal([] { return engine::ImageWorker::getInstance()->pendingJobs() == 0; }));
        runFrame();
    }

    static bool waitReal(const std::function<bool()>& done) {
        for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    }

    engine::Scene* playScene = nullptr;
};

TEST_F(IllustArrivalTest, PictureReachesAViewWhoseSceneIsStillToComeOrFadingIn) {
    struct Case {
        const char* what;
        float before;  // game time run between the push and the reply
    };
    const Case cases[] = {
        {"reply before the scene's first frame", 0.0f},
        {"reply during the entering fade", 0.25f},
        {"reply after the fade", 1.0f},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(cacheFile);
        IllustSprite* view = pushSceneWithView();
        advance(c.before);
        deliver();
        ASSERT_NE(view->getIllustImage(), nullptr) << c.what;
        EXPECT_EQ(view->getIllustImage()->getContentSize(), engine::Size(300, 400)) << c.what;
        advance(1.0f);

        // The touch listener is wired: the section can be answered.
        verdicts.clear();
        tap({20 + 150 * 2, 200 + (400 - 200) * 2});
        advance(1.5f);
        EXPECT_EQ(verdicts.size(), 1u) << c.what;
        EXPECT_TRUE(view->answerCheck()) << c.what;
        engine::Director::getInstance()->popScene();
        advance(0.1f);
    }
}

TEST_F(IllustArrivalTest, PictureReachesAViewWhoseSceneWasCoveredBeforeItEverEntered) {
    IllustSprite* view = pushSceneWithView();
    engine::Director::getInstance()->pushScene(engine::Scene::create());
    deliver();
    EXPECT_FALSE(playScene->isRunning());
    ASSERT_NE(view->getIllustImage(), nullptr);
    engine::Director::getInstance()->popScene();
    advance(1.0f);
    tap({20 + 150 * 2, 200 + (400 - 200) * 2});
    advance(1.5f);
    EXPECT_EQ(verdicts.size(), 1u);
}

TEST_F(IllustArrivalTest, NothingReachesAViewWhoseSceneIsLeavingButTheFileIsCached) {
    IllustSprite* view = pushSceneWithView();
    engine::RefPtr<IllustSprite> keep(view);
    advance(1.0f);
    // Back: the scene is popped with a fade and stays on screen while it fades out.
    engine::Director::getInstance()->popScene();
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.5f, scene));
    advance(0.1f);
    deliver();
    EXPECT_EQ(view->getIllustImage(), nullptr);
    EXPECT_EQ(view->getScrollView(), nullptr);
    EXPECT_TRUE(cacheFileDecodes());
}

TEST_F(IllustDownloadTest, PictureBombIsRefusedAndTheViewStaysEmpty) {
    server.serve("/bomb.png", makePngDeclaring(20000, 20000), 200, "image/png");
    stage.illust = server.url("/bomb.png");
    auto* view = place();
    ASSERT_TRUE(runUntil([&] { return server.requestCount("/bomb.png") == 1; }));
    ASSERT_TRUE(runUntil([] {
        return engine::HttpClient::getInstance()->pendingRequests() == 0 &&
               engine::ImageWorker::getInstance()->pendingJobs() == 0;
    }));
    advance(0.1f);
    EXPECT_EQ(view->getIllustImage(), nullptr);
    EXPECT_EQ(view->getScrollView(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(cacheFile));
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(stage.illust), nullptr);
}

TEST_F(IllustDownloadTest, UnreadableCacheFileIsFetchedAgain) {
    writeCacheFile("torn");
    auto* view = place();
    ASSERT_TRUE(runUntil([&] { return view->getIllustImage() != nullptr; }));
    EXPECT_EQ(view->getIllustImage()->getContentSize(), engine::Size(300, 400));
    EXPECT_TRUE(cacheFileDecodes());
}

TEST_F(IllustDownloadTest, CachedFileIsShownAtOnceWithoutARequest) {
    writeCacheFile(makePng(600, 900));
    auto* view = place();
    ASSERT_NE(view->getIllustImage(), nullptr);
    EXPECT_EQ(view->getIllustImage()->getContentSize(), engine::Size(600, 900));
    advance(0.2f);
    EXPECT_EQ(server.requestCount(), 0);
}

TEST_F(IllustDownloadTest, DownloadIsShownAndCachedForTheNextVisit) {
    auto* view = place();
    EXPECT_EQ(view->getScrollView(), nullptr);
    ASSERT_TRUE(runUntil([&] { return view->getIllustImage() != nullptr; }));
    EXPECT_EQ(view->getIllustImage()->getContentSize(), engine::Size(300, 400));
    EXPECT_FLOAT_EQ(view->getScrollView()->getZoomScale(), 2.0f);
    EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey(stage.illust), nullptr);
    EXPECT_TRUE(cacheFileDecodes());
    EXPECT_EQ(server.requestCount("/riddle.png"), 1);
}

TEST_F(IllustDownloadTest, ResponseAfterRemovalOnlyCaches) {
    engine::RefPtr<IllustSprite> view(place());
    view->removeFromParent();
    ASSERT_TRUE(runUntil([&] { return cacheFileDecodes(); }));
    // The file is in place before the decoder's job has handed the picture on.
    EXPECT_TRUE(runUntil([] { return engine::ImageWorker::getInstance()->pendingJobs() == 0; }));
    advance(0.1f);
    EXPECT_EQ(view->getIllustImage(), nullptr);
    EXPECT_EQ(view->getScrollView(), nullptr);
    EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey(stage.illust), nullptr);
}

TEST_F(IllustDownloadTest, FailedDownloadLeavesTheViewportEmpty) {
    stage.illust = server.url("/missing.png");
    auto* view = place();
    ASSERT_TRUE(runUntil([&] { return server.requestCount("/missing.png") == 1; }));
    advance(0.2f);
    EXPECT_EQ(view->getIllustImage(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(cacheFile));
    tap({320, 600});
    EXPECT_TRUE(effects().empty());
}

TEST_F(IllustDownloadTest, NameContainingHttpWithAnotherSchemeIsNotFetched) {
    const std::string picture = writeFile("pictures/http_riddle.png", makePng(300, 400));
    stage.illust = "file://" + picture;
    auto* view = place();
    advance(0.3f);
    EXPECT_EQ(view->getIllustImage(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(cacheFile));
}

}  // namespace
}  // namespace vornik::test
