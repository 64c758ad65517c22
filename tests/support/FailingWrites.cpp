// A preloaded library that makes writes to files under one folder fail, as a full or failing
// disk would: write, pwrite, writev, fsync and fdatasync of a descriptor whose file lies under
// VORNIK_FAIL_WRITES_UNDER fail with VORNIK_FAIL_WRITES_ERRNO (ENOSPC, the default, or EIO) on
// every VORNIK_FAIL_WRITES_EVERY-th call (default 1: every call), while the file named by
// VORNIK_FAIL_WRITES_WHILE exists (always, when that is unset). Removing that file is the disk
// coming back. The variables are read at every call, so a test may change them as it goes.

#include <dlfcn.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::atomic<long> calls{0};

template <class Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

bool underFolder(int fd) {
    const char* folder = std::getenv("VORNIK_FAIL_WRITES_UNDER");
    if (folder == nullptr || *folder == '\0') return false;
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    if (length <= 0) return false;
    target[length] = '\0';
    return std::strncmp(target, folder, std::strlen(folder)) == 0;
}

bool armed() {
    const char* control = std::getenv("VORNIK_FAIL_WRITES_WHILE");
    return control == nullptr || *control == '\0' || ::access(control, F_OK) == 0;
}

/// Whether this call fails; errno is set when it does.
bool fails(int fd) {
    if (!underFolder(fd) || !armed()) return false;
    const char* every = std::getenv("VORNIK_FAIL_WRITES_EVERY");
    const long n = every != nullptr && std::atol(every) > 0 ? std::atol(every) : 1;
    if (++calls % n != 0) return false;
    const char* error = std::getenv("VORNIK_FAIL_WRITES_ERRNO");
    errno = error != nullptr && std::strcmp(error, "EIO") == 0 ? EIO : ENOSPC;
    return true;
}

}  // namespace

extern "C" {

ssize_t write(int fd, const void* data, size_t size) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    return fails(fd) ? -1 : real(fd, data, size);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return fails(fd) ? -1 : real(fd, data, size, offset);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return fails(fd) ? -1 : real(fd, data, size, offset);
}

ssize_t writev(int fd, const struct iovec* parts, int count) {
    static const auto real = next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    return fails(fd) ? -1 : real(fd, parts, count);
}

int fsync(int fd) {
    static const auto real = next<int (*)(int)>("fsync");
    return fails(fd) ? -1 : real(fd);
}

int fdatasync(int fd) {
    static const auto real = next<int (*)(int)>("fdatasync");
    return fails(fd) ? -1 : real(fd);
}

}  // extern "C"
