/*
 * Gives each test a private engine state and drives it frame by frame without real time. The
 * environment's constructor resets the engine's singletons and points files and settings at a
 * temporary directory; its destructor undoes this in an order that stops background workers first
 * and deletes the directory last. Between the two, tests advance frames, send touches and search
 * the running scene's tree. Those parts meet in the director, whose main loop moves by a fixed
 * step with a hook called after each one.
 */
#include "support/HeadlessFixture.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <thread>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/ImageWorker.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TreeDump.h"
#include "support/NodeSearch.h"

namespace vornik::test {

namespace {

std::string makeTemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vornik-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and pattern
    // then holds the real name.
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot create a temporary directory from " << pattern;
        return "./";
    }
    // The trailing slash matters: file names are appended directly, as in dataDir_ +
    // "settings.sqlite".
    return pattern + "/";
}

// Adds a node before its children, so results come in tree order: front() is the first match from
// the root and back() the last. The pointers are borrowed from the tree and go stale when their
// nodes are removed.
void collect(engine::Node* node, const std::function<bool(engine::Node*)>& matches,
             std::vector<engine::Node*>& found) {
    if (matches(node)) {
        found.push_back(node);
    }
    for (engine::Node* child : node->getChildren()) {
        collect(child, matches, found);
    }
}

std::vector<engine::Node*> findInRunningScene(const std::function<bool(engine::Node*)>& matches) {
    std::vector<engine::Node*> found;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        collect(scene, matches, found);
    }
    return found;
}

}  // namespace

HeadlessEnvironment::HeadlessEnvironment() : dataDir_(makeTemporaryDirectory()) {
    engine::Director::resetInstance();
    engine::TextureCache::getInstance()->removeAllTextures();

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(dataDir_);
    files->clearSearchPaths();
    if (std::filesystem::is_directory(VORNIK_TEST_ASSETS_DIR)) {
        files->setResourceRoot(VORNIK_TEST_ASSETS_DIR);
    }

    engine::SettingsStore::resetInstance();
    engine::SettingsStore::getInstance()->open(dataDir_ + "settings.sqlite");

    auto audio = std::make_unique<engine::RecordingAudioBackend>();
    // The raw pointer is taken before ownership moves to the audio engine; it holds until the
    // destructor installs another backend.
    audio_ = audio.get();
    engine::AudioEngine::getInstance()->setBackend(std::move(audio));

    // A fixed seed makes random draws repeat from run to run.
    engine::setRandomSeed(1);
    // As in a headless run of the game: time stamps follow the frames a test runs.
    engine::Clock::useVirtualTime();
}

HeadlessEnvironment::~HeadlessEnvironment() {
    // No request or picture of this test may still be in work when its director goes: the
    // workers hand completions to the director's queue.
    engine::HttpClient::destroyInstance();
    engine::ImageWorker::destroyInstance();
    engine::Director::resetInstance();
    // Objects that only the pool still holds go after the director's scenes, and cached textures
    // after both, when their users are gone.
    engine::AutoreleasePool::getInstance().clear();
    engine::TextureCache::getInstance()->removeAllTextures();
    // The settings database lies in dataDir_, so the store goes before the directory is removed.
    engine::SettingsStore::resetInstance();
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::RecordingAudioBackend>());
    engine::Clock::useWallTime();
    std::error_code ignored;
    // The error_code overload does not throw on a file system error, which would end the program
    // if it escaped a destructor.
    std::filesystem::remove_all(dataDir_, ignored);
}

// GoogleTest calls this before the fixture's destructor, so scenes and pending work end while
// members of derived fixtures, such as GameTest's host and world, still exist. A fixture that
// overrides it must call it too.
void HeadlessTest::TearDown() {
    engine::HttpClient::destroyInstance();
    engine::ImageWorker::destroyInstance();
    engine::Director::resetInstance();
}

// Rounds to the nearest whole frame: a time worth 2.4 frames runs 2, one worth 2.6 runs 3, and
// less than half a frame runs none.
void HeadlessTest::advance(float seconds) {
    advanceFrames(static_cast<int>(std::lround(seconds / kFrameSeconds)));
}

void HeadlessTest::advanceFrames(int frames) {
    engine::Director* director = engine::Director::getInstance();
    for (int i = 0; i < frames; ++i) {
        director->mainLoop(kFrameSeconds);
        afterFrame();
    }
}

// A null node fails the test but returns only from this helper, so the caller continues.
void HeadlessTest::tapNode(const engine::Node* node) {
    ASSERT_NE(node, nullptr);
    tap(worldCentre(node));
}

void HeadlessTest::tapButton(engine::Node* root, const std::string& image) {
    engine::Button* button = buttonWithImage(root, image);
    ASSERT_NE(button, nullptr) << image;
    tapNode(button);
}

// Goes down and up with no move between, even when the two points differ; slide sends the move as
// well.
void HeadlessTest::touch(const engine::Vec2& from, const engine::Vec2& to) {
    touches_.down(0, from);
    touches_.up(0, to);
}

void HeadlessTest::slide(const engine::Vec2& from, const engine::Vec2& to) {
    touches_.down(0, from);
    touches_.move(0, to);
    touches_.up(0, to);
}

std::vector<std::string> HeadlessTest::effects() const { return audio()->playedEffects(); }

// The first frame lets a requested transition begin and is not counted. The limit of 600 frames
// ends the wait for a fade that never finishes, so a result of 600 frames' worth can mean the
// limit was hit.
float HeadlessTest::secondsInFade() {
    advanceFrames(1);
    int frames = 0;
    while (engine::Director::getInstance()->isInTransition() && frames < 600) {
        advanceFrames(1);
        ++frames;
    }
    return static_cast<float>(frames) * kFrameSeconds;
}

engine::Node* HeadlessTest::findByClass(const std::string& className) const {
    std::vector<engine::Node*> found = findAllByClass(className);
    return found.empty() ? nullptr : found.front();
}

std::vector<engine::Node*> HeadlessTest::findAllByClass(const std::string& className) const {
    return findInRunningScene([&className](engine::Node* node) { return node->getClassName() == className; });
}

engine::Node* HeadlessTest::findByName(const std::string& name) const {
    std::vector<engine::Node*> found =
        findInRunningScene([&name](engine::Node* node) { return node->getName() == name; });
    return found.empty() ? nullptr : found.front();
}

std::string HeadlessTest::dump() const {
    return engine::dumpTree(engine::Director::getInstance()->getRunningScene());
}

// For work done on other threads, which needs real time and not just frames: each round runs one
// frame, then sleeps 5 ms to let them progress. The condition is tested before the clock, so one
// that already holds runs no frame, and one met by the last frame still counts.
bool HeadlessTest::runUntil(const std::function<bool()>& done, double realTimeoutSeconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realTimeoutSeconds);
    engine::Director* director = engine::Director::getInstance();
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        director->mainLoop(kFrameSeconds);
        afterFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The folder sits beside the assets: with assets in /x/assets, the area "date" gives
// /x/screenshots/date. A failure to create it is ignored, so the returned path may not exist.
std::filesystem::path screenshotDirectory(const std::string& area) {
    const std::filesystem::path dir = std::filesystem::path(VORNIK_TEST_ASSETS_DIR).parent_path() / "screenshots" / area;
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    return dir;
}

}  // namespace vornik::test
