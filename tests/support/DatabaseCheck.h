#pragma once
// SQLite's own verdict on a settings database file, for the tests that kill or starve the game
// while it saves. Tests that include this link SQLite.

#include <sqlite3.h>

#include <string>

namespace vornik::test {

/// "ok" for a whole database; SQLite's first complaint otherwise, or "cannot open".
inline std::string integrityOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return verdict;
}

}  // namespace vornik::test
