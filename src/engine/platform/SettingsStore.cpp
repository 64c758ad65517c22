#include "engine/platform/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <memory>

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

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, type INTEGER NOT NULL, value);";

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

// A new database is built under a temporary name beside its place without waiting for the disk,
// then flushed once and linked into place: a first launch waits for two flushes instead of seven
// (switching an empty file to the write-ahead log alone takes four), and a crash at any moment
// leaves either no database, built again next time, or a whole one. False when it could not be
// built this way; the database is then created where it is, as before.
bool createDatabase(const std::string& databasePath) {
    FileUtils::getInstance()->removeLeftoverTemporaries(databasePath);
    std::string temporary = databasePath + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    ::close(fd);
    const std::string setup = std::string("PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL;") + kSchema;
    sqlite3* db = nullptr;
    bool built = sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                 sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Closing folds the log into the file and deletes it.
    built = sqlite3_close(db) == SQLITE_OK && built;
    // Another game starting on the same folder may have put its database in place first.
    built = built && flushToDisk(temporary, O_RDONLY) &&
            (::link(temporary.c_str(), databasePath.c_str()) == 0 || errno == EEXIST);
    ::unlink(temporary.c_str());
    return built && flushToDisk(folderOf(databasePath), O_RDONLY | O_DIRECTORY);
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
    std::error_code missing;
    if (!std::filesystem::exists(databasePath, missing) && !missing) {
        createDatabase(databasePath);
    }
    if (sqlite3_open_v2(databasePath.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        log("SettingsStore: cannot open {}: {}; settings are kept in memory only", databasePath,
            db_ ? sqlite3_errmsg(db_) : "out of memory");
        close();
        return false;
    }
    if (!prepareDatabase() || !loadValues()) {
        log("SettingsStore: cannot use {}: {}; settings are kept in memory only", databasePath, sqlite3_errmsg(db_));
        close();
        values_.clear();
        return false;
    }
    return true;
}

bool SettingsStore::prepareDatabase() {
    // WAL with full sync: each committed write is on disk before the setter returns, and a
    // crash mid-write leaves the previous value intact.
    const std::string setup = std::string("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;") + kSchema;
    if (sqlite3_exec(db_, setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        return false;
    }
    // Closing still copies every write into the database file, which then holds everything
    // on its own; the emptied log file is kept for the next run rather than deleted, which
    // costs the file system more than the whole copy.
    int keepLog = 1;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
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
    sqlite3_finalize(upsert_);
    sqlite3_finalize(remove_);
    upsert_ = nullptr;
    remove_ = nullptr;
    if (db_ != nullptr) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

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
    if (persist(key, value)) {
        unsaved_.erase(key);
    } else {
        unsaved_.insert(key);
    }
    values_.insert_or_assign(key, std::move(value));
}

bool SettingsStore::persist(const std::string& key, const Value& value) {
    if (db_ == nullptr) {
        return true;  // kept in memory only, as open() said
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const bool* b = std::get_if<bool>(&value)) {
        sqlite3_bind_int(upsert_, 2, static_cast<int>(StoredType::Bool));
        sqlite3_bind_int(upsert_, 3, *b ? 1 : 0);
    } else if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(upsert_, 2, static_cast<int>(StoredType::Integer));
        sqlite3_bind_int(upsert_, 3, *i);
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_int(upsert_, 2, static_cast<int>(StoredType::String));
        sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    const bool saved = sqlite3_step(upsert_) == SQLITE_DONE;
    if (!saved) {
        log("SettingsStore: cannot save {}: {}", key, sqlite3_errmsg(db_));
    }
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return saved;
}

void SettingsStore::deleteValueForKey(const std::string& key) {
    const bool held = values_.erase(key) > 0;
    if (db_ == nullptr || (!held && !unsaved_.contains(key))) {
        return;  // no row to delete
    }
    sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(remove_) == SQLITE_DONE) {
        unsaved_.erase(key);
    } else {
        log("SettingsStore: cannot delete {}: {}", key, sqlite3_errmsg(db_));
        unsaved_.insert(key);
    }
    sqlite3_reset(remove_);
    sqlite3_clear_bindings(remove_);
}

std::map<std::string, std::string> SettingsStore::allEntries() const {
    std::map<std::string, std::string> entries;
    for (const auto& [key, value] : values_) {
        entries.emplace(key, toText(value));
    }
    return entries;
}

}  // namespace engine
