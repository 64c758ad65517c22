/*
 * Turns resource names into full paths and does whole-file reads, writes and removals on them.
 * Look-ups try the resource root and then the search paths in order, and remember what they find
 * in fullPaths_ under cacheMutex_. Whatever could change an answer, such as a new root, a new
 * search path, a write or a removal, empties that map. Reads by name go through the look-up, while
 * writes and removals take their path as given. Failures come back as empty or false results, many
 * of them logged.
 */
#include "engine/platform/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

// An empty name becomes "/", the file system's root, which is why setResourceRoot() tests for an
// empty folder before it calls this.
std::string withTrailingSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

// "a/b/" names the same directory as "a/b", but a trailing slash makes the file system
// resolve a final symlink; dropping it lets callers act on the link itself.
fs::path withoutTrailingSlash(const std::string& path) {
    // "a/b//" becomes "a/b", while "/" stays as it is because the last character is never dropped.
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    return fs::path(trimmed);
}

// The error_code overload does not throw: a path that cannot be examined counts as missing.
bool exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// The file's bytes, read only when it is a plain file of at most maxBytes: its size is
// looked at before anything is read, and a file that grows past the limit while it is read is
// refused as well. Empty when it is missing, unreadable or too large (logged).
template <class Container>
Container readWholeFile(const std::string& fullPath, size_t maxBytes) {
    Container content;
    if (fullPath.empty()) return content;
    // Without blocking: a named pipe put in a file's place is refused, not waited on.
    const int fd = ::open(fullPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return content;
    struct stat info {};
    // Asked of the open descriptor, not of the path, so the answer is about the very file that is
    // read below.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return content;
    }
    const auto size = static_cast<uint64_t>(info.st_size);
    if (size > maxBytes) {
        log("FileUtils: {} is {} bytes, over the {} it may hold; it is not read", fullPath, size, maxBytes);
        ::close(fd);
        return content;
    }
    // One read of the whole size where the size is known (content documents run to megabytes),
    // into room for one byte more, so that the read that finds the end needs no larger buffer;
    // files without a size are read to their end.
    content.resize(static_cast<size_t>(std::max<uint64_t>(size + 1, 4096)));
    // One byte over the limit is enough to tell a file that grew past it.
    const size_t ceiling = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
    // Bytes read so far; content.size() is only the room there is. A 10,000-byte file gets room
    // for 10,001: the first read can take it whole, and the next, with one byte of room, returns 0
    // and ends the loop.
    size_t filled = 0;
    for (;;) {
        if (filled == content.size()) {
            if (filled > maxBytes) break;
            // Reached when the file held more than its reported size. Doubling keeps the number of
            // reads low, and the ceiling stops the buffer one byte past the limit.
            content.resize(std::min(content.size() * 2, ceiling));
            if (filled == content.size()) break;
        }
        const ssize_t got = ::read(fd, reinterpret_cast<char*>(content.data()) + filled, content.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            log("FileUtils: cannot read {}: {}", fullPath, std::strerror(errno));
            // A partial read is dropped, so callers get the whole file or nothing.
            filled = 0;
            break;
        }
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    ::close(fd);
    if (filled > maxBytes) {
        log("FileUtils: {} grew over the {} bytes it may hold while it was read; it is not read", fullPath, maxBytes);
        filled = 0;
    }
    // Cuts off the unused room, or everything after a failure.
    content.resize(filled);
    return content;
}

// replaceFileAtomically writes to the target's name plus this, mkstemp filling in the X's.
constexpr std::string_view kTemporarySuffix = ".XXXXXX";

bool isTemporaryOf(const std::string& name, const std::string& target) {
    // For the target "save.dat" (8 characters) a match has 8 + 7 = 15, as "save.dat.a1B2c3" does.
    // The length is compared first, so the index of the dot is within the name.
    if (name.size() != target.size() + kTemporarySuffix.size() || !name.starts_with(target) ||
        name[target.size()] != '.') {
        return false;
    }
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(target.size()) + 1, name.end(),
                       [](unsigned char c) { return std::isalnum(c) != 0; });
}

// write() may take fewer bytes than it is offered, so the loop goes on from where it stopped. Zero
// bytes succeed without a call.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

// O_TRUNC empties the old file at the open, so a failure after that leaves it short or empty;
// replaceFileAtomically() is for files that must survive this.
bool writeFile(const char* data, size_t size, const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot open {} for writing: {}", path, std::strerror(errno));
        return false;
    }
    const bool written = writeAll(fd, data, size);
    const int writeError = errno;
    // Some file systems report a failed write only at the close, so its result counts too.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        log("FileUtils: cannot write {}: {}", path, std::strerror(written ? errno : writeError));
        return false;
    }
    return true;
}

// Makes a completed rename survive a power cut as well as a crash.
void syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setResourceRoot(const std::string& dir) {
    // With an empty root, relative names resolve against the process's working directory.
    root_ = dir.empty() ? std::string() : withTrailingSlash(dir);
    purgeCachedEntries();
}

void FileUtils::addSearchPath(const std::string& path) {
    searchPaths_.push_back(path);
    purgeCachedEntries();
}

void FileUtils::clearSearchPaths() {
    searchPaths_.clear();
    purgeCachedEntries();
}

void FileUtils::purgeCachedEntries() { forgetFullPaths(); }

// The order is the precedence. Root "res/" with the search paths "img" and "/opt/x" gives "res/",
// "res/img/" and "/opt/x/".
std::vector<std::string> FileUtils::searchDirectories() const {
    std::vector<std::string> dirs;
    dirs.reserve(searchPaths_.size() + 1);
    dirs.push_back(root_);
    for (const auto& path : searchPaths_) {
        const bool absolute = !path.empty() && path.front() == '/';
        dirs.push_back(withTrailingSlash(absolute ? path : root_ + path));
    }
    return dirs;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) {
        return {};
    }
    // Absolute names bypass both the search and the cache, so their existence is checked on each
    // call.
    if (name.front() == '/') {
        return exists(name) ? name : std::string();
    }
    {
        // The lock covers the map alone, not the search on disk. Two threads may therefore search
        // for the same name at once; emplace then keeps the entry that came first.
        const std::lock_guard lock(cacheMutex_);
        const auto known = fullPaths_.find(name);
        if (known != fullPaths_.end()) {
            return known->second;
        }
    }
    std::string found = searchPathsFor(name);
    // A missing name is looked for again next time: it may be written meanwhile.
    if (!found.empty()) {
        const std::lock_guard lock(cacheMutex_);
        fullPaths_.emplace(name, found);
    }
    return found;
}

// Takes the first match of whatever type: a directory in an earlier search path hides a file of
// the same name in a later one.
std::string FileUtils::searchPathsFor(const std::string& name) const {
    for (const auto& dir : searchDirectories()) {
        std::string candidate = dir + name;
        if (exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const {
    const std::string full = fullPathForFilename(name);
    std::error_code ec;
    return !full.empty() && fs::is_regular_file(full, ec);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    const std::string full = fullPathForFilename(path);
    std::error_code ec;
    return !full.empty() && fs::is_directory(full, ec);
}

// An empty result can also mean an empty file; callers that must tell the two apart need
// isFileExist().
std::string FileUtils::getStringFromFile(const std::string& name, size_t maxBytes) const {
    return readWholeFile<std::string>(fullPathForFilename(name), maxBytes);
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) const {
    return readFileAt(fullPathForFilename(name));
}

std::vector<uint8_t> FileUtils::readFileAt(const std::string& fullPath, size_t maxBytes) {
    return readWholeFile<std::vector<uint8_t>>(fullPath, maxBytes);
}

// A new file can hide one of the same name in a later search path, so remembered paths are
// dropped.
bool FileUtils::writeStringToFile(const std::string& text, const std::string& path) const {
    forgetFullPaths();
    return writeFile(text.data(), text.size(), path);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const {
    forgetFullPaths();
    return writeFile(reinterpret_cast<const char*>(data.data()), data.size(), path);
}

bool FileUtils::replaceFileAtomically(const std::string& text, const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    forgetFullPaths();
    // The temporary has to be in the target's own folder, because rename() does not work across
    // file systems.
    std::string tempPath = path + std::string(kTemporarySuffix);
    const int fd = ::mkstemp(tempPath.data());
    if (fd < 0) {
        log("FileUtils: cannot create a temporary file next to {}: {}", path, std::strerror(errno));
        return false;
    }
    // The data is flushed before the rename; otherwise a power cut could leave the target's name
    // on a file whose contents never reached the disk.
    const bool written = writeAll(fd, text.data(), text.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(tempPath.c_str(), path.c_str()) != 0) {
        log("FileUtils: cannot replace {}: {}", path, std::strerror(errno));
        ::unlink(tempPath.c_str());
        return false;
    }
    syncDirectory(fs::path(path).parent_path().empty() ? fs::path(".") : fs::path(path).parent_path());
    return true;
}

// The names carry no sign of whether their replace is still running, so this must not be called
// while the same path is being replaced: it would delete the temporary in use.
int FileUtils::removeLeftoverTemporaries(const std::string& path) const {
    forgetFullPaths();
    const fs::path target(path);
    const fs::path dir = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string name = target.filename().string();
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, so that an entry whose type cannot be read is skipped without ending
        // the loop.
        std::error_code typeError;
        // is_regular_file() follows links, so a link to a plain file needs the separate
        // is_symlink() test to be passed over.
        if (!isTemporaryOf(it->path().filename().string(), name) || !it->is_regular_file(typeError) ||
            it->is_symlink(typeError)) {
            continue;
        }
        if (::unlink(it->path().c_str()) == 0) {
            log("FileUtils: removed {}, left by an interrupted replace", it->path().string());
            ++removed;
        }
    }
    return removed;
}

bool FileUtils::removeDirectory(const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    forgetFullPaths();
    const fs::path target = withoutTrailingSlash(path);
    std::error_code ec;
    // symlink_status() describes the link itself, so a dangling link is still found and removed.
    const auto status = fs::symlink_status(target, ec);
    if (status.type() == fs::file_type::not_found) {
        return true;
    }
    if (status.type() != fs::file_type::directory && status.type() != fs::file_type::symlink) {
        return false;
    }
    // remove_all removes symlinks themselves and never descends through them.
    fs::remove_all(target, ec);
    if (ec) {
        log("FileUtils: cannot remove {}: {}", path, ec.message());
        return false;
    }
    return true;
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    forgetFullPaths();
    std::error_code ec;
    fs::create_directories(withoutTrailingSlash(path), ec);
    // Asks for the end state, because create_directories() also reports false when the directory
    // was there already.
    return fs::is_directory(withoutTrailingSlash(path), ec);
}

bool FileUtils::removeFile(const std::string& path) const {
    forgetFullPaths();
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

// Const, as the writing methods that call it are; the map and its mutex are mutable for this.
void FileUtils::forgetFullPaths() const {
    const std::lock_guard lock(cacheMutex_);
    fullPaths_.clear();
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::error_code ec;
    // Made absolute so that a later change of working directory does not move it. In "/home/u",
    // "save/../data" becomes "/home/u/data/"; the ".." is resolved on the text alone, without
    // looking at links.
    const fs::path absolute = fs::absolute(dir.empty() ? fs::path(".") : fs::path(dir), ec);
    writable_ = withTrailingSlash(ec ? dir : absolute.lexically_normal().string());
    // A failure is only logged: the path stays set, and later writes to it report their own
    // errors.
    if (!createDirectory(writable_)) {
        log("FileUtils: cannot create the writable directory {}", writable_);
    }
}

}  // namespace engine
