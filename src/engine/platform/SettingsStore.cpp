#include "engine/platform/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <charconv>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string_view>

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// The type column of the settings table.
enum class StoredType { Bool = 0, Integer = 1, String = 2 };

std::unique_ptr<SettingsStore>& instanceSlot() {
    static std::unique_ptr<SettingsStore> instance;
    return instance;
}

bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// The log is checkpointed once it holds this many pages of settings, so it stays within a few
// times the size of a player's settings (a dozen kilobytes after a whole playthrough).
constexpr int kLogPagesLimit = 16;
// The pages of a log's mark (the header page with the file's new mark, and log_base's page),
// which its first commit writes besides the settings.
constexpr int kMarkPages = 2;
constexpr int kLogPageBytes = 4096 + 24;
constexpr int kLogHeaderBytes = 32;
// A log that starts again keeps its file at the size of a full log: the file is reused from
// its beginning, and a commit's flush then writes pages only, not the file's size too.
constexpr int kLogBytesKept = (kLogPagesLimit + kMarkPages) * kLogPageBytes + kLogHeaderBytes;
// How long a statement waits for a lock another connection holds before it fails (and stays pending).
constexpr int kBusyMilliseconds = 2000;
// How often a database that could not be opened is tried again while the game runs.
constexpr std::chrono::seconds kReopenInterval{2};
// The files SQLite keeps beside a database, which go with it when it is set aside.
constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

// log_base holds, for the write-ahead log being written, the mark the database file had when
// that log started: see logBelongs().
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);"
    "CREATE TABLE IF NOT EXISTS log_base (id INTEGER PRIMARY KEY, mark INTEGER NOT NULL);";
// SQLite's file header: its first bytes, and where the user version (the store's mark) sits.
constexpr char kSqliteMagic[] = "SQLite format 3";
constexpr off_t kUserVersionOffset = 60;
constexpr size_t kHeaderBytes = 100;

// Flushes a file, or a folder's entries, to the disk.
bool flushToDisk(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    return flushed;
}

std::string folderOf(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? "." : parent.string();
}

// A database's mark: a random number in its user version, new with every log (see logBelongs()).
int newMark() {
    static std::mt19937 random{std::random_device{}()};
    return std::uniform_int_distribution<int>(1, std::numeric_limits<int>::max())(random);
}

// SQLite's file layer takes paths of at most 512 bytes, and resolves links in them. A database
// in a deeper folder is opened through a descriptor of its folder: "/proc/self/fd/N/name"
// names it in a few bytes, and this file layer, SQLite's own in every other respect, hands
// such names on as they are instead of resolving them back to the long path.
constexpr size_t kLongestSqlitePath = 512 - sizeof("-journal");
constexpr const char* kDescriptorPrefix = "/proc/self/fd/";
constexpr const char* kFolderFdVfs = "vornik-folder-fd";

sqlite3_vfs* baseVfs() {
    static sqlite3_vfs* base = sqlite3_vfs_find(nullptr);
    return base;
}

int fullPathThroughFolder(sqlite3_vfs*, const char* path, int size, char* out) {
    if (std::string_view(path).starts_with(kDescriptorPrefix)) {
        sqlite3_snprintf(size, out, "%s", path);
        return SQLITE_OK;
    }
    return baseVfs()->xFullPathname(baseVfs(), path, size, out);
}

const char* folderFdVfs() {
    static const bool registered = [] {
        static sqlite3_vfs vfs = *baseVfs();
        vfs.pNext = nullptr;
        vfs.zName = kFolderFdVfs;
        vfs.xFullPathname = fullPathThroughFolder;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    return registered ? kFolderFdVfs : nullptr;
}

}  // namespace

// The name and file layer SQLite opens a path by: the path itself, or for a long one, its name
// below a descriptor of its folder, which the caller keeps open while the database is.
struct SqlitePath {
    explicit SqlitePath(const std::string& path) : name(path) {
        if (path.size() <= kLongestSqlitePath) return;
        const std::filesystem::path full(path);
        folderFd = ::open(full.parent_path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0) return;
        name = kDescriptorPrefix + std::to_string(folderFd) + "/" + full.filename().string();
        vfs = folderFdVfs();
    }
    ~SqlitePath() {
        if (folderFd >= 0) ::close(folderFd);
    }
    SqlitePath(const SqlitePath&) = delete;
    SqlitePath& operator=(const SqlitePath&) = delete;

    std::string name;
    const char* vfs = nullptr;
    int folderFd = -1;
};

namespace {

// The log and index files an interrupted build left beside its temporary (named like the
// database plus "." and six letters or digits, then "-wal", "-shm" or "-journal").
void removeLeftoverSideFiles(const std::string& databasePath) {
    const std::filesystem::path target(databasePath);
    const std::string prefix = target.filename().string() + ".";
    std::error_code error;
    for (std::filesystem::directory_iterator it(folderOf(databasePath), error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        for (const char* side : kSideFiles) {
            const size_t length = prefix.size() + 6 + std::strlen(side);
            const bool leftover = name.size() == length && name.starts_with(prefix) && name.ends_with(side) &&
                                  std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                                              name.begin() + static_cast<std::ptrdiff_t>(prefix.size() + 6),
                                              [](unsigned char c) { return std::isalnum(c) != 0; });
            if (leftover && ::unlink(it->path().c_str()) == 0) log("SettingsStore: removed {}, left by an interrupted build", name);
        }
    }
}

// A new database is built under a temporary name beside its place without waiting for the disk
// at each setup step, then flushed once and linked into place, so a first launch waits for the
// disk only there, and a crash at any moment leaves either no database, built again next time,
// or a whole one. False when it could not be built this way; the caller then creates the
// database where it is.
bool createDatabase(const std::string& databasePath) {
    std::string temporary = databasePath + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    ::close(fd);
    const std::string setup = fmt::format("PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL; PRAGMA user_version={}; {}",
                                          newMark(), kSchema);
    sqlite3* db = nullptr;
    const SqlitePath sqlitePath(temporary);
    bool built = sqlite3_open_v2(sqlitePath.name.c_str(), &db, SQLITE_OPEN_READWRITE, sqlitePath.vfs) == SQLITE_OK &&
                 sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closing folds the log into the file and deletes it.
    built = sqlite3_close(db) == SQLITE_OK && built;
    // Another game starting on the same folder may have put its database in place first.
    built = built && flushToDisk(temporary, O_RDONLY) &&
            (::link(temporary.c_str(), databasePath.c_str()) == 0 || errno == EEXIST);
    ::unlink(temporary.c_str());
    return built && flushToDisk(folderOf(databasePath), O_RDONLY | O_DIRECTORY);
}

bool occupied(const std::string& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
}

// A free name for a file set aside: the path, the kind and the time (UTC).
std::string asideName(const std::string& path, const char* kind) {
    const std::string stamp =
        fmt::format("{:%Y%m%d-%H%M%S}", fmt::gmtime(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now())));
    std::string name = path + "." + kind + "-" + stamp;
    for (int n = 2; occupied(name); ++n) name = path + "." + kind + "-" + stamp + "-" + std::to_string(n);
    return name;
}

// Moves the unreadable database and its side files to a name with the time; a link is moved
// as the link. The new name, or "" when nothing could be moved.
std::string setAside(const std::string& databasePath) {
    const std::string keptAs = asideName(databasePath, "unreadable");
    if (::rename(databasePath.c_str(), keptAs.c_str()) != 0) {
        log("SettingsStore: cannot move {} aside: {}", databasePath, std::strerror(errno));
        return {};
    }
    for (const char* side : kSideFiles) {
        if (occupied(databasePath + side)) ::rename((databasePath + side).c_str(), (keptAs + side).c_str());
    }
    return keptAs;
}

// The mark in the database file itself, as SQLite last wrote it there (0 for a file without
// one, or one that is no database: the log is then judged by what SQLite makes of it).
int markInFile(const std::string& databasePath) {
    unsigned char header[kHeaderBytes] = {};
    const int fd = ::open(databasePath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    const bool read = fd >= 0 && ::pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
    if (fd >= 0) ::close(fd);
    if (!read || std::memcmp(header, kSqliteMagic, sizeof kSqliteMagic) != 0) return 0;
    const unsigned char* mark = header + kUserVersionOffset;
    return static_cast<int>((static_cast<uint32_t>(mark[0]) << 24) | (static_cast<uint32_t>(mark[1]) << 16) |
                            (static_cast<uint32_t>(mark[2]) << 8) | mark[3]);
}

// A log with frames in it; one of a header alone (32 bytes) or none changes nothing.
bool holdsLog(const std::string& databasePath) {
    std::error_code error;
    return std::filesystem::is_regular_file(databasePath + "-wal", error) &&
           std::filesystem::file_size(databasePath + "-wal", error) > 32;
}

int intOf(sqlite3* db, const char* query, int fallback) {
    sqlite3_stmt* statement = nullptr;
    int value = fallback;
    if (sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
}

std::string toText(const std::variant<bool, int, std::string>& value) {
    if (const bool* b = std::get_if<bool>(&value)) {
        return *b ? "true" : "false";
    }
    if (const int* i = std::get_if<int>(&value)) {
        return std::to_string(*i);
    }
    return std::get<std::string>(value);
}

}  // namespace

SettingsStore* SettingsStore::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new SettingsStore());
    }
    return slot.get();
}

void SettingsStore::resetInstance() {
    instanceSlot().reset();
}

SettingsStore::~SettingsStore() {
    close();
}

bool SettingsStore::open(const std::string& databasePath) {
    close();
    values_.clear();
    unsaved_.clear();
    Opening opening = openDatabase(databasePath);
    if (opening == Opening::Unreadable) {
        closeConnection();
        const std::string keptAs = setAside(databasePath);
        if (!keptAs.empty()) {
            tell(fmt::format("Your saved progress could not be read. It is kept as {} and a new save was started.",
                             std::filesystem::path(keptAs).filename().string()));
            opening = openDatabase(databasePath);
        }
    }
    path_ = databasePath;
    // A database that could not be opened at all (a full or failing disk) is tried again,
    // now and then and at close; one that stays unreadable is not.
    reopenable_ = opening == Opening::Failed;
    nextReopen_ = std::chrono::steady_clock::now() + kReopenInterval;
    if (opening != Opening::Open) {
        tell("Your progress cannot be saved yet: " +
             std::string(db_ ? sqlite3_errmsg(db_) : "the save cannot be opened") +
             ". It is kept and saved as soon as it can be.");
        closeConnection();
        values_.clear();
        return false;
    }
    return true;
}

SettingsStore::Opening SettingsStore::openDatabase(const std::string& databasePath) {
    closeConnection();
    values_.clear();
    // What a build of the database cut short by a kill left beside it, even once it was in place.
    FileUtils::getInstance()->removeLeftoverTemporaries(databasePath);
    removeLeftoverSideFiles(databasePath);
    std::error_code error;
    const auto status = std::filesystem::symlink_status(databasePath, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        createDatabase(databasePath);
    } else if (status.type() != std::filesystem::file_type::regular) {
        // A folder, a link (which would put the save outside the data folder) or a device.
        log("SettingsStore: {} is not a plain file", databasePath);
        return Opening::Unreadable;
    }
    const bool logLeft = holdsLog(databasePath);
    const int mark = markInFile(databasePath);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW;
    sqlitePath_ = std::make_unique<SqlitePath>(databasePath);
    if (sqlite3_open_v2(sqlitePath_->name.c_str(), &db_, flags, sqlitePath_->vfs) != SQLITE_OK) {
        log("SettingsStore: cannot open {}: {}", databasePath, db_ ? sqlite3_errmsg(db_) : "out of memory");
        return failure();
    }
    // Nothing is folded into the database file before the log left beside it is known to be
    // its own. Exclusive locking before the first read keeps the log's index in this
    // process's memory instead of a shared file that another program could truncate under it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_exec(db_, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    if (logLeft && !logBelongs(mark)) {
        closeConnection();
        const std::string keptAs = asideName(databasePath, "stale-log");
        log("SettingsStore: the log beside {} was not written over it (copied from another save?); it is not "
            "applied and is kept as {}",
            databasePath, keptAs);
        if (::rename((databasePath + "-wal").c_str(), keptAs.c_str()) != 0) return Opening::Failed;
        return openDatabase(databasePath);
    }
    if (!prepareDatabase() || !loadValues()) {
        log("SettingsStore: cannot use {}: {}", databasePath, sqlite3_errmsg(db_));
        return failure();
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    startLog();
    return Opening::Open;
}

bool SettingsStore::logBelongs(int markInFile) {
    // Every log starts with a commit that records the database file's mark in log_base and
    // gives the file a new one, so that a log is applied only over the file it started on:
    // log_base then equals the file's mark. When the file's mark is already the log's newest
    // one, a checkpoint of this very log had begun copying it into the file (the header page
    // comes first). A database is built with a mark of its own; one built by a game that kept
    // none has 0, and its log is trusted as before. A restored backup or a log copied from
    // another save matches neither.
    const int newest = intOf(db_, "PRAGMA user_version", -1);
    const bool marked = intOf(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'log_base'", 0) > 0;
    const int base = marked ? intOf(db_, "SELECT mark FROM log_base WHERE id = 1", -1) : -1;
    return newest >= 0 && (newest == markInFile || base == markInFile);
}

void SettingsStore::startLog() {
    // The log starts again at the next write, which marks it.
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr) == SQLITE_OK) {
        logFrames_ = 0;
        markPending_ = true;
    }
}

bool SettingsStore::markLog() {
    const int current = intOf(db_, "PRAGMA user_version", 0);
    const std::string mark =
        fmt::format("INSERT OR REPLACE INTO log_base (id, mark) VALUES (1, {}); PRAGMA user_version = {};", current,
                    newMark());
    return sqlite3_exec(db_, mark.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

SettingsStore::Opening SettingsStore::failure() const {
    if (db_ == nullptr) return Opening::Failed;
    // A file that is not a database, a damaged one, or one whose settings table is not ours
    // (the statements do not compile) is unreadable; a busy, full or failing disk is not the
    // file's fault, and the file is left as it is.
    switch (sqlite3_errcode(db_)) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
            return Opening::Unreadable;
        default:
            return Opening::Failed;
    }
}

bool SettingsStore::prepareDatabase() {
    // WAL with full sync: each committed write is on disk before the setter returns, and a
    // crash mid-write leaves the previous value intact. The log is checkpointed by limitLog(),
    // not by SQLite's own threshold of a thousand pages, and is cut back to a full log's size
    // when it starts again.
    const std::string setup = fmt::format(
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
        "PRAGMA wal_autocheckpoint=0; PRAGMA journal_size_limit={}; {}",
        kLogBytesKept, kSchema);
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    if (sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        return false;
    }
    // After the pragmas: turning SQLite's own checkpoints off removes any hook.
    sqlite3_wal_hook(
        db_,
        [](void* store, sqlite3*, const char*, int frames) {
            static_cast<SettingsStore*>(store)->logFrames_ = frames;
            return SQLITE_OK;
        },
        this);
    return sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO settings (key, type, value) VALUES (?1, ?2, ?3)", -1,
                              &upsert_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, "DELETE FROM settings WHERE key = ?1", -1, &remove_, nullptr) == SQLITE_OK;
}

bool SettingsStore::loadValues() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM settings", -1, &select, nullptr) != SQLITE_OK) {
        return false;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        switch (static_cast<StoredType>(sqlite3_column_int(select, 1))) {
            case StoredType::Bool:
                values_[std::move(key)] = sqlite3_column_int(select, 2) != 0;
                break;
            case StoredType::Integer:
                values_[std::move(key)] = sqlite3_column_int(select, 2);
                break;
            case StoredType::String: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
                values_[std::move(key)] =
                    std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select, 2)));
                break;
            }
            default:
                log("SettingsStore: skipping key {} of unknown type", key);
        }
    }
    sqlite3_finalize(select);
    return rc == SQLITE_DONE;
}

void SettingsStore::close() {
    if (db_ == nullptr) reopen();
    if (db_ != nullptr) {
        retryPendingWrites();
        // A clean exit leaves no log to be replayed later over a database restored from a copy.
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (!unsaved_.empty()) log("SettingsStore: {} keys could not be saved before closing", unsaved_.size());
    }
    closeConnection();
}

void SettingsStore::closeConnection() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = nullptr;
    remove_ = nullptr;
    if (db_ != nullptr) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    sqlitePath_.reset();
}

void SettingsStore::tell(const std::string& message) {
    log("SettingsStore: {}", message);
    notices_.push_back(message);
}

std::vector<std::string> SettingsStore::takeNotices() { return std::exchange(notices_, {}); }

const SettingsStore::Value* SettingsStore::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) const {
    const Value* value = find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    if (const bool* b = std::get_if<bool>(value)) {
        return *b;
    }
    if (const int* i = std::get_if<int>(value)) {
        return *i != 0;
    }
    const auto& text = std::get<std::string>(*value);
    if (text == "true" || text == "false") {
        return text == "true";
    }
    return defaultValue;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) const {
    const Value* value = find(key);
    if (value == nullptr) {
        return defaultValue;
    }
    if (const int* i = std::get_if<int>(value)) {
        return *i;
    }
    if (const bool* b = std::get_if<bool>(value)) {
        return *b ? 1 : 0;
    }
    int parsed = 0;
    return parseInt(std::get<std::string>(*value), parsed) ? parsed : defaultValue;
}

std::string SettingsStore::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    const Value* value = find(key);
    return value == nullptr ? defaultValue : toText(*value);
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    write(key, value);
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    write(key, value);
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    write(key, value);
}

void SettingsStore::write(const std::string& key, Value value) {
    const Value* current = find(key);
    if (current != nullptr && *current == value && !unsaved_.contains(key)) {
        return;  // the database holds this already
    }
    values_.insert_or_assign(key, std::move(value));
    saveWithPending(key);
}

void SettingsStore::deleteValueForKey(const std::string& key) {
    const bool held = values_.erase(key) > 0;
    if (!held && !unsaved_.contains(key)) {
        return;  // no row to delete
    }
    saveWithPending(key);
}

void SettingsStore::retryPendingWrites() {
    if (db_ == nullptr && std::chrono::steady_clock::now() >= nextReopen_) reopen();
    if (db_ == nullptr || unsaved_.empty()) return;
    const std::string any = *unsaved_.begin();
    saveWithPending(any);
}

void SettingsStore::reopen() {
    if (!reopenable_ || unsaved_.empty()) return;
    nextReopen_ = std::chrono::steady_clock::now() + kReopenInterval;
    std::unordered_map<std::string, Value> played = std::move(values_);
    std::unordered_set<std::string> changed = std::move(unsaved_);
    if (openDatabase(path_) != Opening::Open) {
        closeConnection();
        values_ = std::move(played);
        unsaved_ = std::move(changed);
        return;
    }
    // What was played meanwhile goes over what the database held.
    for (const std::string& key : changed) {
        const auto value = played.find(key);
        if (value == played.end()) {
            values_.erase(key);
        } else {
            values_.insert_or_assign(key, value->second);
        }
    }
    unsaved_ = std::move(changed);
    log("SettingsStore: {} could be opened at last; the {} keys played meanwhile are saved now", path_, unsaved_.size());
}

bool SettingsStore::saveWithPending(const std::string& key) {
    if (db_ == nullptr) {
        unsaved_.insert(key);  // kept in memory until the database can be opened
        return false;
    }
    // One key alone is one statement, which SQLite commits by itself; with pending ones the
    // transaction takes them all or none.
    const bool batch = markPending_ || (!unsaved_.empty() && !(unsaved_.size() == 1 && unsaved_.contains(key)));
    bool saved = !batch || sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    saved = saved && (!markPending_ || markLog());
    saved = saved && saveRow(key);
    if (batch) {
        for (auto it = unsaved_.begin(); saved && it != unsaved_.end(); ++it) {
            if (*it != key) saved = saveRow(*it);
        }
        saved = saved && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!saved && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (!saved) {
        reportFailedSave(key);
        return false;
    }
    if (!saving_) log("SettingsStore: saved again ({} keys that were pending)", unsaved_.size());
    saving_ = true;
    markPending_ = false;
    unsaved_.clear();
    limitLog();
    return true;
}

bool SettingsStore::saveRow(const std::string& key) {
    const Value* value = find(key);
    sqlite3_stmt* statement = value == nullptr ? remove_ : upsert_;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (value == nullptr) {
        // removal: the key is all it needs
    } else if (const bool* b = std::get_if<bool>(value)) {
        sqlite3_bind_int(statement, 2, static_cast<int>(StoredType::Bool));
        sqlite3_bind_int(statement, 3, *b ? 1 : 0);
    } else if (const int* i = std::get_if<int>(value)) {
        sqlite3_bind_int(statement, 2, static_cast<int>(StoredType::Integer));
        sqlite3_bind_int(statement, 3, *i);
    } else {
        const auto& text = std::get<std::string>(*value);
        sqlite3_bind_int(statement, 2, static_cast<int>(StoredType::String));
        sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    const bool saved = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return saved;
}

void SettingsStore::reportFailedSave(const std::string& key) {
    const int code = sqlite3_extended_errcode(db_);
    if (saving_) {
        log("SettingsStore: cannot save {}: {}; kept in memory and saved as soon as it can be", key,
            sqlite3_errmsg(db_));
    }
    saving_ = false;
    unsaved_.insert(key);
    if ((code & 0xff) == SQLITE_FULL && !toldDiskFull_) {
        toldDiskFull_ = true;
        tell("The disk is full: your progress is not saved yet. It will be saved as soon as there is room.");
    }
}

void SettingsStore::limitLog() {
    if (logFrames_ < kLogPagesLimit + kMarkPages) return;
    // The next write starts the log again from its beginning, reusing its space on disk.
    startLog();
}

std::map<std::string, std::string> SettingsStore::allEntries() const {
    std::map<std::string, std::string> entries;
    for (const auto& [key, value] : values_) {
        entries.emplace(key, toText(value));
    }
    return entries;
}

}  // namespace engine
