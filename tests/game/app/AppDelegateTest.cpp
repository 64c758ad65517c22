/*
 * Runs the application from launch to title against a loopback server, covering first boot, the
 * splash, the fetched document, pausing and the cache reset. A test decides what the server
 * answers, launches the app, then runs frames until the main node is the title. Files placed in
 * the writable path beforehand show what a launch removes and what it keeps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppDelegate.h"
#include "game/app/ShellTest.h"
#include "game/app/Splash.h"
#include "game/app/Top.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "support/ContentDocument.h"
#include "support/LoopbackServer.h"

namespace vornik::test {
using namespace ::game;
namespace {

namespace fs = std::filesystem;

// The path is "/quilo/", the app key and ".json", requested under the server's base address.
constexpr const char* kDocumentPath = "/quilo/vornik_demo.json";

class AppDelegateTest : public ShellTest {
protected:
    AppDelegateTest() { context().appInfo().setConfigBaseUrl(server.baseUrl()); }

    // Runs frames until the title is the main node and returns false if that does not happen in
    // time. During a transition mainClass() is empty, so the fade has to be over.
    bool reachTitle() {
        return runUntil([] { return mainClass() == "Top"; });
    }

    LoopbackServer server;
    AppDelegate app{context()};
};

TEST_F(AppDelegateTest, FirstBootSeedsTheFirstSectionOnceAndNeverAgain) {
    // A 503 keeps any document from arriving, so what is checked here comes from the launch
    // itself.
    server.serve(kDocumentPath, "unavailable", 503);
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(status(1), StageManager::Playable);
    EXPECT_FALSE(context().gameManager().isFirstBoot());
    const auto& paths = engine::FileUtils::getInstance()->getSearchPaths();
    // Guards the iterator arithmetic below, which would step before the beginning of a shorter
    // list.
    ASSERT_GE(paths.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(paths.end() - 4, paths.end()),
              (std::vector<std::string>{"sound", "data", "particle", "localizable"}));
    EXPECT_FLOAT_EQ(engine::Director::getInstance()->getAnimationInterval(), 1.0f / 60.0f);

    // The player clears it; the next launch leaves it alone.
    setStatus(1, StageManager::Cleared);
    // A second launch that seeded again would turn the stage from Cleared back to Playable.
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(status(1), StageManager::Cleared);
}

TEST_F(AppDelegateTest, OfflineFirstStartShowsTheSplashThenTheTitleWithNoStagesAndAnEmptyCache) {
    server.serve(kDocumentPath, "unavailable", 503);
    const fs::path cache = Splash::cachePath(context());
    // Leftovers in the cache folder and in a folder below it, so that the later check for an empty
    // directory proves a removal.
    writeFile("vornik_demo/0_3", "an illustration of the last run");
    writeFile("vornik_demo/answer/0_3_1", "an answer picture");

    app.applicationDidFinishLaunching();
    advanceFrames(1);
    ASSERT_EQ(mainClass(), "Splash");
    auto* picture = dynamic_cast<engine::Sprite*>(findByClass("Sprite"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getFileName(), "image/splash.png");
    // The middle of the 640 by 1136 design.
    EXPECT_EQ(picture->getPosition(), engine::Vec2(320, 568));

    ASSERT_TRUE(reachTitle());
    EXPECT_TRUE(fs::is_directory(cache));
    EXPECT_TRUE(fs::is_empty(cache));
    EXPECT_TRUE(context().stageManager().storyList.empty());
    EXPECT_EQ(status(1), StageManager::Playable);
    EXPECT_EQ(sceneCount(), 1u);
}

TEST_F(AppDelegateTest, FetchedDocumentIsSavedAndReadBeforeTheTitle) {
    server.serve(kDocumentPath,
                 ContentDocument()
                     .story(1, "a", "t", "story_01.png")
                     .story(2, "b", "t", "story_02.png")
                     .status("share_link", "https://example.com/store")
                     .json());
    app.applicationDidFinishLaunching();
    ASSERT_TRUE(reachTitle());
    EXPECT_EQ(context().stageManager().storyList.size(), 2u);
    EXPECT_NE(readContentFile().find("https://example.com/store"), std::string::npos);
    EXPECT_EQ(context().appInfo().shareLink, "https://example.com/store");
    EXPECT_EQ(host.screens(), std::vector<std::string>{"トップ"});
}

TEST_F(AppDelegateTest, BackgroundAndForegroundOnlyStopAndRestartTheFrameLoop) {
    // The answer takes 300 ms, so the app goes to the background while the request is still open
    // and must reach the title after coming back.
    server.serveSlow(kDocumentPath, std::chrono::milliseconds(300), "{}");
    app.applicationDidFinishLaunching();
    advanceFrames(1);
    app.applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
    EXPECT_TRUE(reachTitle());
}

// The reset removes the cache directory and everything in it, so it must only ever name a
// folder inside the writable path: the writable path itself holds the content file and the
// settings database.
TEST_F(AppDelegateTest, CacheResetOnlyEverEmptiesTheFolderNamedByAPlainAppKey) {
    const struct {
        std::string appKey;
        bool resets;
    } cases[] = {
        {"vornik_demo", true}, {"", false},           {".", false}, {"..", false},
        {"a/b", false},        {"../outside", false}, {"/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.appKey);
        setStringsFile("\"app_key\" = \"" + c.appKey + "\";\n");
        // Written anew for each key, because a case that resets removes the cached picture. The
        // other two files lie outside vornik_demo and have to outlive all the cases.
        const std::string content = writeFile(StageManager::kContentFileName, "{}");
        const std::string cached = writeFile("vornik_demo/old.png", "old");
        const std::string nested = writeFile("a/b/keep.png", "keep");

        Splash::resetCache(context());
        EXPECT_TRUE(fs::exists(content));
        EXPECT_TRUE(fs::exists(nested));
        // The cached picture is gone exactly when the key was accepted: for "vornik_demo" it must
        // not exist, for "a/b" it must.
        EXPECT_EQ(fs::exists(cached), !c.resets);
    }
    // A zero byte would cut the path short at the writable path itself.
    EXPECT_FALSE(Splash::isPlainFileName(std::string("\0", 1)));
    EXPECT_FALSE(Splash::isPlainFileName(std::string("x\0y", 3)));
}

}  // namespace
}  // namespace vornik::test
