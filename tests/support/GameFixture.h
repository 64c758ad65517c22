#pragma once
// The base of every game test: the headless engine of HeadlessTest, a recording host as the
// current host, every game singleton back to its start state, and the game's resource search
// paths under the staged test assets.

#include <optional>
#include <string>

#include "game/app/HostCallbacks.h"
#include "host/RecordingHost.h"
#include "support/AdInvariantChecker.h"
#include "support/HeadlessFixture.h"

namespace vornik::test {
using namespace ::game;

class GameTest : public HeadlessTest {
protected:
    GameTest();
    ~GameTest() override;

    /// Resets StageManager's lists, AppInfo's members, GameManager's counters and the strings
    /// table, as at process start.
    static void resetGameState();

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
    static void enableRectangles();

    /// The engine's writable path (ends with '/').
    std::string writablePath() const;
    /// Writes a file under the writable path (folders created) and returns its full path.
    std::string writeFile(const std::string& relativePath, const std::string& text) const;

    /// From now on every frame checks that the rectangle ads and the banner match the popups
    /// on screen (AdInvariantChecker); scene tests switch it on in their fixtures.
    void checkAdsEveryFrame() { adChecker_.emplace(host); }
    void afterFrame() override;

    /// Replies (confirmations, videos) reach the game through its exported callbacks.
    host::RecordingHost host{gameHostCallbacks()};

private:
    void setSearchPaths(const std::string& overrideFolder);
    std::string savedConfigBaseUrl_;
    std::optional<AdInvariantChecker> adChecker_;
};

}  // namespace vornik::test
