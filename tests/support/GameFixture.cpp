#include "support/GameFixture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/FileUtils.h"
#include "game/ads/RectangleOwners.h"
#include "game/app/GameWiring.h"
#include "game/config/AppInfo.h"
#include "game/content/GameManager.h"
#include "game/content/StageManager.h"
#include "game/text/Localize.h"

namespace vornik::test {
using namespace ::game;

namespace {

// The search paths the launch hook sets, in its order.
constexpr const char* kGameSearchPaths[] = {"sound", "data", "particle", "localizable"};
// Folder of the writable path that holds strings files written by a test.
constexpr const char* kOverrideFolder = "test-resources";

}  // namespace

GameTest::GameTest() : savedConfigBaseUrl_(AppInfo::getConfigBaseUrl()) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (std::filesystem::is_directory(VORNIK_TEST_ASSETS_DIR)) files->setResourceRoot(VORNIK_TEST_ASSETS_DIR);
    setSearchPaths("");
    resetGameState();
    wireGame();
}

GameTest::~GameTest() {
    resetGameState();
    AppInfo::setConfigBaseUrl(savedConfigBaseUrl_);
}

void GameTest::resetGameState() {
    StageManager::getInstance()->reset();
    AppInfo::getInstance()->reset();
    GameManager::getInstance()->resetCounters();
    RectangleOwners::reset();
    Localize::reset();
}

void GameTest::afterFrame() {
    if (adChecker_) adChecker_->checkFrame();
}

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
    EXPECT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text, path.string())) << path;
    return path.string();
}

void GameTest::writeContentFile(const std::string& json) { writeFile(StageManager::kContentFileName, json); }

std::string GameTest::readContentFile() const {
    AppInfo::getInstance()->finishSaving();
    const std::string path = writablePath() + StageManager::kContentFileName;
    if (!std::filesystem::exists(path)) return {};
    return engine::FileUtils::getInstance()->getStringFromFile(path);
}

void GameTest::installDocument(const std::string& json) {
    writeContentFile(json);
    StageManager::getInstance()->reset();
    StageManager::getInstance()->initialize();
}

void GameTest::setStringsFile(const std::string& text, const std::string& languageCode) {
    const std::string name = languageCode == "jp" ? "Localizable.strings" : "Localizable_" + languageCode + ".strings";
    writeFile(std::string(kOverrideFolder) + "/" + name, text);
    setSearchPaths(writablePath() + kOverrideFolder);
    host.setLanguageCode(languageCode);
    Localize::reset();
}

void GameTest::useDemoStrings(const std::string& languageCode) {
    setSearchPaths("");
    host.setLanguageCode(languageCode);
    Localize::reset();
}

void GameTest::writePicture(const std::string& imageName, const std::string& bytes) {
    writeFile(std::string(kOverrideFolder) + "/image/" + imageName, bytes);
    setSearchPaths(writablePath() + kOverrideFolder);
}

void GameTest::keepAdsAndPromptsAway() {
    AppInfo* info = AppInfo::getInstance();
    info->trapCount = 1000;
    info->interstitialCount = 1000;
    info->reviewCount = 1000;
}

void GameTest::enableRectangles() {
    AppInfo* info = AppInfo::getInstance();
    info->rectangleOn = true;
    info->admobRatio = 1;
    info->fiveRatio = 0;
    info->adgRatio = 0;
    info->trapAdmobRatio = 1;
    info->trapFiveRatio = 0;
    info->trapAdgRatio = 0;
}

}  // namespace vornik::test
