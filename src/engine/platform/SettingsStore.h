#pragma once
// The persistent key-value settings store, kept in SQLite in the writable directory.

#include <map>
#include <string>
#include <unordered_map>
#include <variant>

struct sqlite3;

namespace engine {

/// Bool, int and string values with defaults. Reads are served from memory; every write is
/// committed to the database before it returns, so a crash loses nothing that was written.
/// A database that cannot be opened or read is logged and the store works in memory.
class SettingsStore {
public:
    static SettingsStore* getInstance();
    /// Closes the database and forgets every value (tests, or a new writable path).
    static void resetInstance();

    /// Opens (creating if needed) the database file and loads every value.
    bool open(const std::string& databasePath);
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

private:
    SettingsStore() = default;
    using Value = std::variant<bool, int, std::string>;
    void write(const std::string& key, const Value& value);

    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, Value> values_;
};

}  // namespace engine
