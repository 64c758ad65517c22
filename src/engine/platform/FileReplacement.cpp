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

FileReplacement::FileReplacement(std::string path, std::vector<char> bytes)
    : path_(std::move(path)), tempPath_(path_ + ".XXXXXX") {
    if (!createTemporary()) return;
    flusher_ = std::thread([this, bytes = std::move(bytes)]() mutable {
        writeError_ = writeTemporary(bytes.data(), bytes.size());
        bytes = std::vector<char>();
        if (writeError_ == 0) flushError_ = ::fsync(fd_) == 0 ? 0 : errno;
    });
}

bool FileReplacement::createTemporary() {
    fd_ = path_.empty() ? -1 : ::mkstemp(tempPath_.data());
    if (fd_ >= 0) return true;
    tempPath_.clear();
    fail("cannot create a temporary file beside it", errno);
    return false;
}

int FileReplacement::writeTemporary(const char* data, size_t size) const {
    return writeAll(fd_, data, size) ? 0 : errno;
}

FileReplacement::~FileReplacement() {
    if (committed_) return;
    finishFlush();
    if (!tempPath_.empty()) ::unlink(tempPath_.c_str());
}

bool FileReplacement::finishFlush() {
    if (flusher_.joinable()) flusher_.join();
    if (fd_ < 0) return error_.empty() && !tempPath_.empty();  // finished before, or never begun
    const bool closed = ::close(fd_) == 0;
    const int closeError = errno;
    fd_ = -1;
    if (writeError_ != 0) fail("cannot write the temporary file", writeError_);
    if (flushError_ != 0) fail("cannot flush the temporary file to disk", flushError_);
    if (!closed) fail("cannot close the temporary file", closeError);
    return error_.empty();
}

bool FileReplacement::commit() {
    if (!finishFlush()) return false;
    if (std::rename(tempPath_.c_str(), path_.c_str()) != 0) {
        fail("cannot rename the temporary file over it", errno);
        return false;
    }
    committed_ = true;
    syncFolderOf(path_);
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
