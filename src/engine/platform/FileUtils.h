#pragma once
// Resource look-up through search paths, and file access in the writable directory.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    /// The folder relative search paths and file names are resolved against.
    void setResourceRoot(const std::string& dir);
    const std::string& getResourceRoot() const { return root_; }
    /// Appends a search path (relative to the resource root unless absolute); the root
    /// itself is always searched first.
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void clearSearchPaths();

    /// The full path of a resource: an absolute path that exists as it is, or the first
    /// search path that holds the name. "" when nothing is found. A name found through the
    /// search paths is remembered until the search paths, the resource root or the language
    /// change, or a file is written or removed through this class.
    std::string fullPathForFilename(const std::string& name) const;
    /// Forgets the remembered full paths (the display language changed).
    void purgeCachedEntries();
    /// True for an existing file (absolute, or found through the search paths).
    bool isFileExist(const std::string& name) const;
    bool isDirectoryExist(const std::string& path) const;

    /// No limit on a whole-file read.
    static constexpr size_t kAnySize = SIZE_MAX;
    /// Whole-file reads of plain files ("" / empty when the file is missing, unreadable or
    /// larger than maxBytes, which is checked before anything is read).
    std::string getStringFromFile(const std::string& name, size_t maxBytes = kAnySize) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name) const;
    /// The bytes of the file at a full path (no search, no cached paths), empty when it cannot
    /// be read or holds more than maxBytes; safe on any thread.
    static std::vector<uint8_t> readFileAt(const std::string& fullPath, size_t maxBytes = kAnySize);

    /// Plain writes (truncate and write). False on failure.
    [[nodiscard]] bool writeStringToFile(const std::string& text, const std::string& path) const;
    [[nodiscard]] bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const;
    /// Atomic replace: writes a temporary file next to the target, flushes it to disk and
    /// renames it over the target, so readers see the old or the new file, never a torn one.
    [[nodiscard]] bool replaceFileAtomically(const std::string& text, const std::string& path) const;
    /// Removes the temporary files that replaces of this path cut short by a crash or a kill
    /// left beside it (regular files named like the path plus "." and six letters or digits).
    /// Returns how many were removed.
    int removeLeftoverTemporaries(const std::string& path) const;

    /// Removes the directory and everything in it, never following symlinks (a link is removed
    /// as a link). True when nothing is left at the path; false for a file or a failure.
    bool removeDirectory(const std::string& path) const;
    /// Creates the directory and missing parents. False on failure.
    bool createDirectory(const std::string& path) const;
    bool removeFile(const std::string& path) const;

    /// The directory the application writes to; always ends with '/'.
    std::string getWritablePath() const { return writable_; }
    void setWritablePath(const std::string& dir);

    FileUtils(const FileUtils&) = delete;
    FileUtils& operator=(const FileUtils&) = delete;

private:
    FileUtils() = default;
    /// The root followed by every search path, each as a directory ending with '/'.
    std::vector<std::string> searchDirectories() const;
    std::string searchPathsFor(const std::string& name) const;
    /// Writes and removals may make a name resolve elsewhere.
    void forgetFullPaths() const;
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writable_ = "./";
    // Full paths of names found through the search paths; read from loader threads too.
    mutable std::mutex cacheMutex_;
    mutable std::unordered_map<std::string, std::string> fullPaths_;
};

}  // namespace engine
