#pragma once
// The headless engine for tests: a fresh director, a temporary writable directory with its
// own settings database, recorded audio, a fixed random seed and the virtual clock, plus
// helpers that inject touches at design points, advance game time and search the running scene.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/event/TouchInjector.h"
#include "engine/scene/Director.h"

namespace engine {
class Node;
class RecordingAudioBackend;
}  // namespace engine

namespace vornik::test {

/// Sets the engine up on construction and puts it back on destruction (RAII): nothing is
/// left behind for the next test, neither scenes, listeners, actions nor files.
class HeadlessEnvironment {
public:
    HeadlessEnvironment();
    ~HeadlessEnvironment();
    HeadlessEnvironment(const HeadlessEnvironment&) = delete;
    HeadlessEnvironment& operator=(const HeadlessEnvironment&) = delete;

    /// The temporary writable directory (ends with '/'), removed at the end.
    const std::string& dataDir() const { return dataDir_; }
    /// The recording backend installed on the audio engine (owned by the audio engine).
    engine::RecordingAudioBackend* audio() const { return audio_; }

private:
    std::string dataDir_;
    engine::RecordingAudioBackend* audio_ = nullptr;
};

/// Base of the engine's and the game's tests: one HeadlessEnvironment per test.
class HeadlessTest : public ::testing::Test {
protected:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    /// Ends every scene while the test's own members still exist, so exit hooks and
    /// listeners that refer to them run safely. Overrides call it last.
    void TearDown() override;

    /// Runs whole 1/60 s frames until the given game time has passed (rounded to frames).
    void advance(float seconds);
    void advanceFrames(int frames);
    void runFrame() { advanceFrames(1); }
    /// Game time a scene change just asked for spends in fades: from the next frame, when it
    /// takes effect, until no fade runs any more (ten seconds at most).
    float secondsInFade();

    void tap(const engine::Vec2& point) { touches_.tap(point); }
    void drag(const engine::Vec2& from, const engine::Vec2& to, float seconds = 0.25f) {
        touches_.drag(from, to, seconds);
    }
    void pinch(const engine::Vec2& center, float scale) { touches_.pinch(center, scale); }
    /// Taps the centre of the node's world bounding box; a failure when there is no node.
    void tapNode(const engine::Node* node);
    /// Taps the one button under root whose image name contains the text
    /// ("result/retry/btn_again.png"); a failure when there is none.
    void tapButton(engine::Node* root, const std::string& image);
    /// A touch that begins at one point and ends at another without a move in between.
    void touch(const engine::Vec2& from, const engine::Vec2& to);
    /// A touch that begins at one point, moves to another and ends there.
    void slide(const engine::Vec2& from, const engine::Vec2& to);
    /// Low-level touches (down, move, up with ids) for multi-finger cases.
    engine::TouchInjector& touchInjector() { return touches_; }

    /// Searches the running scene (itself included) in draw order.
    engine::Node* findByClass(const std::string& className) const;
    std::vector<engine::Node*> findAllByClass(const std::string& className) const;
    engine::Node* findByName(const std::string& name) const;
    /// The running scene's tree in the dump format.
    std::string dump() const;

    /// Runs frames, sleeping about 5 ms of real time between them, until done() holds or
    /// the real-time limit passes (for HTTP completions). Returns whether done() held.
    bool runUntil(const std::function<bool()>& done, double realTimeoutSeconds = 10.0);

    /// Runs after every frame that advance(), runUntil() and the gestures run (checks that hold
    /// each frame).
    virtual void afterFrame() {}

    engine::RecordingAudioBackend* audio() const { return env_.audio(); }
    /// The effects played so far, in order.
    std::vector<std::string> effects() const;
    const HeadlessEnvironment& environment() const { return env_; }

private:
    HeadlessEnvironment env_;
    // The frames a drag or a pinch runs are frames like any other: afterFrame() runs after each,
    // so a per-frame check never sees a gesture's frames lumped into the next one.
    engine::TouchInjector touches_{[this] {
        engine::Director* director = engine::Director::getInstance();
        director->mainLoop(director->getAnimationInterval());
        afterFrame();
    }};
};

/// Where screenshot tests write their PNGs for people to look at: the build directory's
/// "screenshots/<area>" (created), whatever the current directory.
std::filesystem::path screenshotDirectory(const std::string& area);

}  // namespace vornik::test
