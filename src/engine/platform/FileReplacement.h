#pragma once
// An atomic, durable replace of a file in two steps, so that work done in between overlaps
// with the flush to disk.

#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// Writes the bytes to a temporary file beside the target (named like the target plus "." and
/// six letters or digits, as FileUtils::replaceFileAtomically names its own) and flushes it to
/// disk, on a thread of its own; commit() waits for the flush and renames the temporary over
/// the target, so readers see the old file or the whole new one. A replacement that is not
/// committed removes its temporary when it goes.
class FileReplacement {
public:
    /// The bytes are written on the thread too, and freed there once written.
    FileReplacement(std::string path, std::vector<char> bytes);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    /// Waits for the flush, then renames the temporary over the target and flushes the folder.
    /// False when any step failed (error() says why); the target is then as it was.
    [[nodiscard]] bool commit();
    /// The bytes as they were written, read back from the temporary once its flush is done;
    /// nothing when they could not be written (a full disk) or read back.
    [[nodiscard]] std::optional<std::string> writtenBytes();
    /// Why the replace failed; "" while nothing has.
    const std::string& error() const { return error_; }

private:
    /// Waits for the flush and closes the temporary; false when a step so far failed.
    bool finishFlush();
    /// Makes the temporary; false (failed) when it cannot be made.
    bool createTemporary();
    /// Writes the bytes to the temporary; the failure's errno, or 0.
    int writeTemporary(const char* data, size_t size) const;
    /// Keeps the first failure: the step and the system's reason.
    void fail(const char* step, int number);

    std::string path_;
    /// "" when no temporary was made.
    std::string tempPath_;
    int fd_ = -1;
    /// The errno of the thread's write and flush, 0 when they succeeded; set before it ends.
    int writeError_ = 0;
    int flushError_ = 0;
    bool committed_ = false;
    std::string error_;
    std::thread flusher_;
};

}  // namespace engine
