/*
 * Puts a test's own files and settings where the game will read them, and drives its scenes and
 * popups. Files go under the writable path; strings and pictures share one folder there, which
 * takes effect once it stands first in the search paths. Helpers that change what the game reads
 * write the file first and reset the reader last, so that the next read starts from the new state.
 * Scene helpers run frames after each step, and every such frame passes through afterFrame.
 */
#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/config/AppInfo.h"
#include "game/content/StageManager.h"
#include "game/text/Localize.h"

namespace vornik::test {
using namespace ::game;

namespace {

// The search paths the launch hook sets, in its order.
constexpr const char* kGameSearchPaths[] = {"sound", "data", "particle", "localizable"};

}  // namespace

GameTest::GameTest() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (std::filesystem::is_directory(VORNIK_TEST_ASSETS_DIR)) files->setResourceRoot(VORNIK_TEST_ASSETS_DIR);
    setSearchPaths("");
}

GameTest::~GameTest() = default;

// Runs after each frame of advanceFrames and runUntil, and does nothing until checkAdsEveryFrame
// has made the checker.
void GameTest::afterFrame() {
    if (adChecker_) adChecker_->checkFrame();
}

// Each recorded call must have an int as its first argument; at() or std::get throws otherwise.
std::vector<int> GameTest::placesOf(const std::string& method) const {
    std::vector<int> places;
    for (const auto& call : host.callsOf(method)) places.push_back(intArg(call, 0));
    return places;
}

// An empty scene is started first when none is running, so the pushed scene has one beneath it to
// return to. make is called only after that, so the scene is built with the director already
// running one.
void GameTest::showScene(const std::function<engine::Scene*()>& make) {
    engine::Director* director = engine::Director::getInstance();
    if (!director->getRunningScene()) {
        director->runWithScene(engine::Scene::create());
        advanceFrames(1);
    }
    director->pushScene(make());
    advanceFrames(2);
}

// The search lists nodes in tree order, so the last match is the one added latest among siblings.
// A failed assertion leaves only this function; the calling test goes on.
void GameTest::closeVerdict(const std::string& className) {
    const std::vector<engine::Node*> popups = findAllByClass(className);
    ASSERT_FALSE(popups.empty()) << className;
    tapButton(popups.back(), "btn_close.png");
    advanceFrames(1);
}

// Rebuilds the whole list, so an earlier override is dropped. The override goes in first because
// the order of adding is the order of search; an empty string means no override.
void GameTest::setSearchPaths(const std::string& overrideFolder) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->clearSearchPaths();
    if (!overrideFolder.empty()) files->addSearchPath(overrideFolder);
    for (const char* path : kGameSearchPaths) files->addSearchPath(path);
}

std::string GameTest::writablePath() const { return engine::FileUtils::getInstance()->getWritablePath(); }

std::string GameTest::writeFile(const std::string& relativePath, const std::string& text) const {
    const std::filesystem::path path = std::filesystem::path(writablePath()) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value;
    // the path is returned even when the write failed.
    EXPECT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, path.string())) << path;
    return path.string();
}

void GameTest::writeContentFile(const std::string& json) { writeFile(StageManager::kContentFileName, json); }

// Waits for a pending save before looking, or the file could be absent or old. The plain
// concatenation relies on the writable path ending with '/'.
std::string GameTest::readContentFile() const {
    AppInfo::getInstance()->finishSaving();
    const std::string path = writablePath() + StageManager::kContentFileName;
    if (!std::filesystem::exists(path)) return {};
    return engine::FileUtils::getInstance()->getStringFromFile(path);
}

void GameTest::installDocument(const std::string& json) {
    writeContentFile(json);
    context().stageManager().reset();
    context().stageManager().initialize();
}

// "jp" gives Localizable.strings, and another code such as "en" gives Localizable_en.strings. The
// reset comes last, when file, search path and language are all in place.
void GameTest::setStringsFile(const std::string& text, const std::string& languageCode) {
    const std::string name = languageCode == "jp" ? "Localizable.strings" : "Localizable_" + languageCode + ".strings";
    writeFile(std::string(kTestResourceFolder) + "/" + name, text);
    setSearchPaths(writablePath() + kTestResourceFolder);
    host.setLanguageCode(languageCode);
    context().localize().reset();
}

// Only the search path changes: strings written earlier stay on disk, and a later writePicture
// puts their folder in front again.
void GameTest::useDemoStrings(const std::string& languageCode) {
    setSearchPaths("");
    host.setLanguageCode(languageCode);
    context().localize().reset();
}

void GameTest::writePicture(const std::string& imageName, const std::string& bytes) {
    writeFile(std::string(kTestResourceFolder) + "/image/" + imageName, bytes);
    setSearchPaths(writablePath() + kTestResourceFolder);
}

void GameTest::keepAdsAndPromptsAway() {
    AppInfo* info = &context().appInfo();
    info->trapCount = 1000;
    info->interstitialCount = 1000;
    info->reviewCount = 1000;
}

// The whole weight goes to one network, 1 to 0 to 0, so the draw has a single possible outcome;
// the trap ad has its own three ratios and needs the same.
void GameTest::enableRectangles() {
    AppInfo* info = &context().appInfo();
    info->rectangleOn = true;
    info->admobRatio = 1;
    info->fiveRatio = 0;
    info->adgRatio = 0;
    info->trapAdmobRatio = 1;
    info->trapFiveRatio = 0;
    info->trapAdgRatio = 0;
}

}  // namespace vornik::test
