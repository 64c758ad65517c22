#pragma once
// The base of every game test: the headless engine of HeadlessTest, a recording host as the
// current host, a fresh game world (TestWorld), and the game's resource search paths under the
// staged test assets.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/app/HostCallbacks.h"
#include "host/RecordingHost.h"
#include "support/AdInvariantChecker.h"
#include "support/HeadlessFixture.h"
#include "support/TestWorld.h"

namespace engine {
class Scene;
}  // namespace engine

namespace vornik::test {
using namespace ::game;

/// The argument of a recorded host call at the index, of the kind the host method takes.
inline int intArg(const host::RecordedCall& call, size_t index) { return std::get<int>(call.args.at(index)); }
inline float floatArg(const host::RecordedCall& call, size_t index) { return std::get<float>(call.args.at(index)); }
inline std::string stringArg(const host::RecordedCall& call, size_t index) {
    return std::get<std::string>(call.args.at(index));
}

class GameTest : public HeadlessTest {
protected:
    /// Folder of the writable path that holds the strings files and pictures a test writes.
    static constexpr const char* kTestResourceFolder = "test-resources";

    GameTest();
    ~GameTest() override;

    /// A fresh game context in place of the test's, as at process start (the files stay).
    void resetGameState() { world_.restart(); }
    /// The game's state of this test.
    GameState& context() { return world_.context(); }

    /// Writes the text as the content file "data.json" of the writable path and reads it
    /// with StageManager::initialize.
    void installDocument(const std::string& json);
    /// Writes the text as the content file only.
    void writeContentFile(const std::string& json);
    /// The content file's bytes ("" when there is none), once the save of a download is done.
    std::string readContentFile() const;

    /// Serves this text as the strings file of the language (searched before the staged
    /// assets) and makes the host report that language.
    void setStringsFile(const std::string& text, const std::string& languageCode = "jp");
    /// Back to the staged demo strings files, in the given language.
    void useDemoStrings(const std::string& languageCode = "jp");

    /// Writes the picture file as an image of the base language ("illust/riddle.png"), found
    /// wherever the staged assets have no picture of that name.
    void writePicture(const std::string& imageName, const std::string& bytes);

    /// Raises the remote counts so that no result ad, interstitial or review prompt comes due
    /// unless a test lowers them again.
    void keepAdsAndPromptsAway();
    /// Rectangle ads on, and every place (the trap ad's too) drawn from the host's own network,
    /// so each rectangle call reaches the host and is recorded as made.
    void enableRectangles();

    /// The engine's writable path (ends with '/').
    std::string writablePath() const;
    /// Writes a file under the writable path (folders created) and returns its full path.
    std::string writeFile(const std::string& relativePath, const std::string& text) const;

    /// From now on every frame checks that the rectangle ads and the banner match the popups
    /// on screen (AdInvariantChecker); scene tests switch it on in their fixtures.
    void checkAdsEveryFrame() { adChecker_.emplace(host, context()); }
    void afterFrame() override;

    /// The places (first argument) of every call of the host method, in order.
    std::vector<int> placesOf(const std::string& method) const;
    /// Pushes the scene over an empty one, as stage selection would, and lets it start.
    void showScene(const std::function<engine::Scene*()>& make);
    /// Closes the newest clear or miss popup ("ClearLayer", "MissLayer") with its close button.
    void closeVerdict(const std::string& className);

    /// Replies (confirmations, videos) reach the game through its exported callbacks.
    host::RecordingHost host{gameHostCallbacks()};

private:
    void setSearchPaths(const std::string& overrideFolder);
    TestWorld world_;
    std::optional<AdInvariantChecker> adChecker_;
};

}  // namespace vornik::test
