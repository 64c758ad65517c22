/*
 * Replaces a file by writing a temporary beside it, flushing that on a second thread and renaming
 * it over the target. The constructor writes the bytes and starts flush(), which reports its
 * result through flushed_ and then sleeps until decide() gives it a follow-up. Both commits and
 * writtenBytes() go through finishFlush(), which waits for that result and closes the descriptor
 * once. The destructor releases and joins the thread, then removes a temporary that was not
 * renamed.
 */
#include "engine/platform/FileReplacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// Makes a completed rename survive a power cut as well as a crash.
void syncFolderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

FileReplacement::FileReplacement(std::string path, std::span<const char> bytes)
    : path_(std::move(path)), tempPath_(path_ + ".XXXXXX") {
    if (!createTemporary()) return;
    if (!writeAll(fd_, bytes.data(), bytes.size())) {
        fail("cannot write the temporary file", errno);
        return;
    }
    flusher_ = std::thread([this] { flush(); });
}

bool FileReplacement::createTemporary() {
    // mkstemp fills in the X's in place, so tempPath_ holds the real name from here on.
    fd_ = path_.empty() ? -1 : ::mkstemp(tempPath_.data());
    if (fd_ >= 0) return true;
    tempPath_.clear();
    fail("cannot create a temporary file beside it", errno);
    return false;
}

void FileReplacement::flush() {
    const int error = ::fsync(fd_) == 0 ? 0 : errno;
    std::function<void()> next;
    {
        std::unique_lock lock(mutex_);
        flushError_ = error;
        flushed_ = true;
        // This thread no longer touches fd_, so finishFlush() may close it; the wait below
        // releases the mutex and lets it in.
        changed_.notify_all();
        changed_.wait(lock, [this] { return decided_; });
        next = std::move(next_);
    }
    // Runs with the mutex released, since the follow-up syncs a folder and calls the caller's
    // code.
    if (next) next();
}

void FileReplacement::decide(std::function<void()> next) {
    {
        const std::lock_guard lock(mutex_);
        // The first decision stands, so the destructor's empty one cannot replace a follow-up
        // given by commitFlushingLater().
        if (decided_) return;
        decided_ = true;
        next_ = std::move(next);
    }
    changed_.notify_all();
}

FileReplacement::~FileReplacement() {
    if (flusher_.joinable()) {
        // Without a decision flush() would wait forever and the join with it; a plain commit()
        // makes none.
        decide({});
        flusher_.join();
    }
    if (committed_) return;
    finishFlush();
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

bool FileReplacement::finishFlush() {
    if (fd_ < 0) return error_.empty() && !tempPath_.empty();  // finished before, or never begun
    int flushError = 0;
    if (flusher_.joinable()) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return flushed_; });
        flushError = flushError_;
    }
    const bool closed = ::close(fd_) == 0;
    // Saved at once, before the calls below can change errno.
    const int closeError = errno;
    fd_ = -1;
    if (flushError != 0) fail("cannot flush the temporary file to disk", flushError);
    if (!closed) fail("cannot close the temporary file", closeError);
    return error_.empty();
}

bool FileReplacement::commit() {
    if (!finishFlush() || !renameOverTarget()) return false;
    syncFolderOf(path_);
    return true;
}

bool FileReplacement::commitFlushingLater(std::function<void()> then) {
    if (!finishFlush() || !renameOverTarget()) return false;
    // Reached only once the rename has succeeded, so `then` does not run when this method returns
    // false.
    decide([path = path_, then = std::move(then)] {
        syncFolderOf(path);
        then();
    });
    return true;
}

bool FileReplacement::renameOverTarget() {
    if (std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        fail("cannot rename the temporary file over it", errno);
        return false;
    }
    // From here on the destructor leaves the temporary's name alone.
    committed_ = true;
    // A file that appeared may change what a name resolves to.
    FileUtils::getInstance()->purgeCachedEntries();
    return true;
}

std::optional<std::string> FileReplacement::writtenBytes() {
    if (!finishFlush()) return std::nullopt;
    std::ifstream in(tempPath_, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

void FileReplacement::fail(const char* step, int number) {
    if (error_.empty()) error_ = std::string(step) + ": " + std::strerror(number);
}

}  // namespace engine
