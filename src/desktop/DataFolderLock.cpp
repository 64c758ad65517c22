/*
 * Opens or creates the lock file, takes an exclusive flock without waiting and writes the process
 * id into it. The open descriptor is the lock: the destructor closes it and leaves the file in
 * place. On failure fd_ stays -1 and problem_ holds the reason.
 */
#include "desktop/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace desktop {

namespace {

/// The process id the holder wrote into the lock file ("" when it has not written it yet).
std::string holderOf(int fd) {
    char text[32] = {};
    const ssize_t length = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid(text, length > 0 ? static_cast<size_t>(length) : 0);
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    // Anything but digits counts as no number, so foreign contents never reach the message.
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

}  // namespace

DataFolderLock::DataFolderLock(const std::string& dataDir) {
    const std::string path = dataDir + (dataDir.ends_with('/') ? "" : "/") + kFileName;
    // Without O_TRUNC, as a second game opens the file too and must not erase the holder's number.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        problem_ = "its lock file " + std::string(kFileName) + " cannot be opened: " + std::strerror(errno);
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        const std::string holder = holderOf(fd);
        problem_ = taken ? "is in use by another game" + (holder.empty() ? std::string() : " (process " + holder + ")") +
                               "; give another --data-dir or end that game first"
                         : "cannot be locked: " + std::string(std::strerror(errno));
        ::close(fd);
        return;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, or "99" written over "12345" would leave old digits behind it.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        // The lock holds without the number; a second game then names no process.
    }
    fd_ = fd;
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace desktop
