#pragma once
// What the game's benchmarks share: a throw-away game environment (its own writable folder,
// removed at the end, the built assets, a recording host), demo-shaped content documents of
// any number of stage ids, and a seeded save.

#include <memory>
#include <string>

namespace game {
class GameContext;
class GameState;
}
namespace host {
class RecordingHost;
}

namespace bench {

/// The game set up as the desktop session sets it up, headless, with nothing written outside
/// its own temporary folder; the folder and everything in it goes when the object does.
class BenchGame {
public:
    BenchGame();
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    /// The temporary writable folder (ends with '/').
    const std::string& dataDir() const { return dataDir_; }
    /// Writes the document as the content file and reads it into the stage lists.
    void install(const std::string& document) const;
    /// A fresh game context in place of the one before, as at process start (the files stay).
    void restart();
    /// The game's context now, which the scenes a benchmark opens are handed.
    game::GameContext& context();

private:
    std::string dataDir_;
    std::unique_ptr<host::RecordingHost> host_;
    std::unique_ptr<game::GameState> game_;
};

/// A content document shaped like the demo one, with the stage ids 1..ids: every id has its
/// story record (the demo's, in turn), and every second id also a playable stage (the demo's
/// picture riddles, word puzzles and dates, in turn). Written compactly, as a server would.
std::string demoShapedDocument(int ids);

/// A player's progress over the ids 1..ids drawn from a fixed seed: about half the stages
/// cleared, a fifth playable, the rest locked (every section of a stage alike).
void seedSave(int ids, unsigned seed = 13);

}  // namespace bench
