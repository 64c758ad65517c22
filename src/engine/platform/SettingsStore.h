#pragma once
// The persistent key-value settings store, kept in SQLite in the writable directory.

#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Bool, int and string values with defaults. Reads are served from memory; every write is
/// committed to the database before it returns, so a crash loses nothing that was written.
/// Writing a key the value it already holds (same type and value) costs no commit, unless an
/// earlier save of that key failed.
/// A database that cannot be opened or read is logged and the store works in memory.
class SettingsStore {
public:
    static SettingsStore* getInstance();
    /// Closes the database and forgets every value (tests, or a new writable path).
    static void resetInstance();

    /// Opens (creating if needed) the database file and loads every value, replacing what was
    /// in memory. False (logged) when it cannot be opened or read: the store then works in memory.
    bool open(const std::string& databasePath);
    /// Closes the database; the values stay readable in memory.
    void close();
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
    const Value* find(const std::string& key) const;
    void write(const std::string& key, Value value);
    bool prepareDatabase();
    bool loadValues();
    /// Saves the value in the database; false (logged) when it could not be saved.
    bool persist(const std::string& key, const Value& value);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::unordered_map<std::string, Value> values_;
    // Keys whose row in the database may differ from the value in memory: a save or a
    // delete of theirs failed, so the next write of the same value is saved again.
    std::unordered_set<std::string> unsaved_;
};

}  // namespace engine
