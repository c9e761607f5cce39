#pragma once
// Makes the store on disk refuse some writes, as a full disk would refuse them: a trigger added
// through a second connection aborts every insert or update whose row matches `when` (SQL over
// NEW.key and NEW.value). Stands in for a kill between two writes, deterministically.

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace gt::test {

inline bool refuse_writes(const std::filesystem::path& store_file, const std::string& when) {
  sqlite3* db = nullptr;
  if (sqlite3_open(store_file.c_str(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  std::string sql;
  for (const char* op : {"INSERT", "UPDATE"})
    sql += std::string("CREATE TRIGGER refuse_") + op + " BEFORE " + op + " ON prefs WHEN " + when +
           " BEGIN SELECT RAISE(ABORT, 'refused'); END;";
  const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

/// Takes refuse_writes() back: the disk takes every write again.
inline bool allow_writes(const std::filesystem::path& store_file) {
  sqlite3* db = nullptr;
  const bool ok = sqlite3_open(store_file.c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, "DROP TRIGGER IF EXISTS refuse_INSERT; DROP TRIGGER IF EXISTS refuse_UPDATE;",
                               nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

}  // namespace gt::test
