#pragma once
// An atomic, durable replace of a file in two steps, so that work done in between overlaps
// with the flush to disk.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>

namespace engine {

/// Writes the bytes to a temporary file beside the target (named like the target plus "." and
/// six letters or digits, as FileUtils::replaceFileAtomically names its own) before the
/// constructor returns, so that the caller may change its bytes at once, and flushes it to
/// disk on a thread of its own. commit() waits for the flush and renames the temporary over
/// the target, so readers see the old file or the whole new one. A replacement that is not
/// committed removes its temporary when it goes.
class FileReplacement {
public:
    FileReplacement(std::string path, std::span<const char> bytes);
    /// Waits for what the flushing thread still has to do.
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    /// Waits for the flush, then renames the temporary over the target and flushes the folder.
    /// False when any step failed (error() says why); the target is then as it was.
    [[nodiscard]] bool commit();
    /// The same commit, except that the folder's flush (which makes the rename outlast a power
    /// cut; a crash does not undo it) is left to the flushing thread, which then runs `then`.
    /// The replacement must stay alive until then: its destructor waits.
    [[nodiscard]] bool commitFlushingLater(std::function<void()> then);
    /// The bytes as they were written, read back from the temporary once its flush is done;
    /// nothing when they could not be written (a full disk) or read back.
    [[nodiscard]] std::optional<std::string> writtenBytes();
    /// Why the replace failed; "" while nothing has.
    const std::string& error() const { return error_; }

private:
    /// Makes the temporary; false (failed) when it cannot be made.
    bool createTemporary();
    /// The flushing thread: flushes the temporary, then does what it is told to next.
    void flush();
    /// Tells the flushing thread what follows the flush (nothing: an empty function), once.
    void decide(std::function<void()> next);
    /// Waits for the flush and closes the temporary; false when a step so far failed.
    bool finishFlush();
    /// Renames the flushed temporary over the target.
    bool renameOverTarget();
    /// Keeps the first failure: the step and the system's reason.
    void fail(const char* step, int number);

    std::string path_;
    /// "" when no temporary was made.
    std::string tempPath_;
    int fd_ = -1;
    bool committed_ = false;
    std::string error_;
    /// The thread's flush and what it does next: guarded by mutex_, waited for on changed_.
    std::mutex mutex_;
    std::condition_variable changed_;
    bool flushed_ = false;
    /// The errno of the flush, 0 when it succeeded.
    int flushError_ = 0;
    bool decided_ = false;
    std::function<void()> next_;
    std::thread flusher_;
};

}  // namespace engine
