#pragma once
// An atomic, durable replace of a file in two steps, so that work done in between overlaps
// with the flush to disk.

#include <string>
#include <string_view>
#include <thread>

namespace engine {

/// Writes the bytes to a temporary file beside the target (named like the target plus "." and
/// six letters or digits, as FileUtils::replaceFileAtomically names its own) and flushes it to
/// disk on a thread of its own; commit() waits for the flush and renames the temporary over
/// the target, so readers see the old file or the whole new one. A replacement that is not
/// committed removes its temporary when it goes. The bytes are copied to the file at once: the
/// caller may change them as soon as the constructor returns.
class FileReplacement {
public:
    FileReplacement(std::string path, std::string_view bytes);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    /// Waits for the flush, then renames the temporary over the target and flushes the folder.
    /// False when any step failed (error() says why); the target is then as it was.
    [[nodiscard]] bool commit();
    /// Why the replace failed; "" while nothing has.
    const std::string& error() const { return error_; }

private:
    /// Waits for the flush and closes the temporary; false when a step so far failed.
    bool finishFlush();
    /// Keeps the first failure: the step and the system's reason.
    void fail(const char* step, int number);

    std::string path_;
    /// "" when no temporary was made.
    std::string tempPath_;
    int fd_ = -1;
    /// The flush's errno, 0 when it succeeded; written by the flusher before it ends.
    int flushError_ = 0;
    bool committed_ = false;
    std::string error_;
    std::thread flusher_;
};

}  // namespace engine
