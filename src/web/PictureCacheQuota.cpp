/*
 * Keeps a folder of cached files under a byte cap by listing it anew on each trim and deleting
 * from the oldest until the total fits.
 */
#include "web/PictureCacheQuota.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace web {

namespace {

namespace fs = std::filesystem;

struct CachedFile {
    fs::file_time_type written;
    fs::path path;
    std::uintmax_t bytes = 0;
};

// The path settles equal write times, so the order does not hang on how the folder is listed.
bool olderFirst(const CachedFile& a, const CachedFile& b) {
    return std::tie(a.written, a.path) < std::tie(b.written, b.path);
}

std::vector<CachedFile> filesOf(const fs::path& folder) {
    std::vector<CachedFile> files;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception; subfolders are not entered.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        std::error_code ignored;
        if (!entry.is_regular_file(ignored)) continue;
        CachedFile file{entry.last_write_time(ignored), entry.path(), entry.file_size(ignored)};
        files.push_back(std::move(file));
    }
    return files;
}

}  // namespace

PictureCacheQuota::PictureCacheQuota(std::string folder, std::uintmax_t capBytes)
    : folder_(std::move(folder)), capBytes_(capBytes) {}

void PictureCacheQuota::trim() const {
    std::vector<CachedFile> files = filesOf(folder_);
    std::uintmax_t total = 0;
    for (const CachedFile& file : files) total += file.bytes;
    if (total <= capBytes_) return;
    std::sort(files.begin(), files.end(), olderFirst);
    // With a cap of 32 MB and files of 10, 12 and 14 MB, oldest first, one removal takes the total
    // from 36 to 26 and the loop stops.
    for (const CachedFile& file : files) {
        if (total <= capBytes_) break;
        std::error_code error;
        fs::remove(file.path, error);
        if (error) {
            engine::log("picture cache: {} cannot be removed: {}", file.path.string(), error.message());
            // The file's bytes stay in the total, so the next oldest goes instead.
            continue;
        }
        total -= file.bytes;
    }
    engine::logVerbose("picture cache: the oldest pictures removed, {} bytes kept", total);
}

}  // namespace web
