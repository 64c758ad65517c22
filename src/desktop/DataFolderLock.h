#pragma once
// One game per data folder: a lock on a file in the folder, held while the game runs.

#include <string>

namespace desktop {

/// Takes the folder's lock file ("game.lock", holding the process id) for as long as it lives.
/// The lock is the kernel's (flock): a game that was killed holds it no more, and the next
/// game takes it over. It is not passed on to the programs the game starts.
class DataFolderLock {
public:
    explicit DataFolderLock(const std::string& dataDir);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool isHeld() const { return fd_ >= 0; }
    /// Why the lock could not be taken ("" when it is held): another game and its process, or the error.
    const std::string& problem() const { return problem_; }

    static constexpr const char* kFileName = "game.lock";

private:
    int fd_ = -1;
    std::string problem_;
};

}  // namespace desktop
