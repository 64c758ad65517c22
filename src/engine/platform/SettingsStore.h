#pragma once
// The persistent key-value settings store, kept in SQLite in the writable directory.

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct SqlitePath;

/// Bool, int and string values with defaults. Reads are served from memory; every write is
/// committed to the database before it returns, so a crash loses nothing that was written.
/// Writing a key the value it already holds (same type and value) costs no commit, unless an
/// earlier save of that key failed. A save that fails (a full disk, a failing disk) stays
/// pending and is tried again with the next write, at retryPendingWrites() and at close().
/// An unreadable database (not a database, damaged, of another schema, not a plain file) is
/// moved aside, kept under a name with the time, and a new one is built; a database that
/// cannot be opened at all is logged, the store works in memory and tries it again every two
/// seconds (at retryPendingWrites()) and at close, saving then what was played meanwhile.
/// The database is held in exclusive locking mode: no shared-memory file, no other process
/// reads or writes it while it is open. Its write-ahead log is checkpointed while it grows
/// and removed on close, so the database file alone holds every value after a clean exit.
class SettingsStore {
public:
    static SettingsStore* getInstance();
    /// Closes the database and forgets every value (tests, or a new writable path).
    static void resetInstance();

    /// Opens (creating if needed) the database file and loads every value, replacing what was
    /// in memory. False (logged) when it cannot be opened or read: the store then works in memory.
    bool open(const std::string& databasePath);
    /// Saves what is pending, folds the log into the database and closes it; the values stay
    /// readable in memory.
    void close();
    /// Tries again the saves that failed (the game calls it every frame); nothing when none did.
    void retryPendingWrites();
    /// How many keys hold a value the database does not have yet.
    size_t pendingWrites() const { return unsaved_.size(); }
    /// What the player should be told about the save (a database set aside, a full disk), each
    /// message once; the messages are logged when they happen.
    std::vector<std::string> takeNotices();
    bool isOpen() const { return db_ != nullptr; }

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "") const;
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    /// Every key and its value as text ("true"/"false" for bools), sorted by key.
    std::map<std::string, std::string> allEntries() const;

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

private:
    SettingsStore() = default;
    using Value = std::variant<bool, int, std::string>;
    enum class Opening { Open, Unreadable, Failed };
    const Value* find(const std::string& key) const;
    void write(const std::string& key, Value value);
    Opening openDatabase(const std::string& databasePath);
    /// Why the last step failed: the file is not a database of ours, or something else went wrong.
    Opening failure() const;
    bool prepareDatabase();
    bool loadValues();
    /// Binds and runs one save (the key's value, or its removal when it has none); no commit of its own.
    bool saveRow(const std::string& key);
    /// Saves the key and every pending one in one transaction; false (logged) when it failed,
    /// and then all of them stay pending.
    bool saveWithPending(const std::string& key);
    void reportFailedSave(const std::string& key);
    void closeConnection();
    /// Tries once more to open a database that could not be opened, keeping what was played
    /// meanwhile as pending saves over what it holds.
    void reopen();
    /// Logs the message and keeps it for takeNotices().
    void tell(const std::string& message);
    /// Folds the log into the database once it holds more than a few pages.
    void limitLog();
    /// Whether the log SQLite found beside the database was written over this database file,
    /// whose own mark is given.
    bool logBelongs(int markInFile);
    /// Folds the log into the database; the next write starts it again and marks it.
    void startLog();
    /// Records the database file's mark as the log's base and gives the file a new one (in
    /// the transaction of the log's first write).
    bool markLog();

    sqlite3* db_ = nullptr;
    std::unique_ptr<SqlitePath> sqlitePath_;  // the name SQLite knows the database by
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::unordered_map<std::string, Value> values_;
    // Keys whose row in the database may differ from the value in memory: a save or a
    // delete of theirs failed, so the next write of the same value is saved again.
    std::unordered_set<std::string> unsaved_;
    std::vector<std::string> notices_;
    int logFrames_ = 0;  // pages in the write-ahead log, as SQLite reports after each commit
    bool toldDiskFull_ = false;
    bool saving_ = true;  // false from a failed save until the pending ones are saved
    bool markPending_ = false;
    std::string path_;
    bool reopenable_ = false;
    std::chrono::steady_clock::time_point nextReopen_;  // the log started again and its first write is still to come
};

}  // namespace engine
