// One transaction around several writes of the preference store.

#include <sqlite3.h>

#include "platform/prefs/preferences.h"

namespace gt {

Preferences::Together::Together(Preferences& store) : store_(store) {
  if (store_.together_depth_++ > 0) return;
  store_.together_failed_ = false;
  // IMMEDIATE takes the write lock now, so the commit cannot fail on a busy reader.
  if (sqlite3_exec(store_.db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    store_.together_failed_ = true;
    store_.report_failure("write");
  }
}

Preferences::Together::~Together() {
  if (--store_.together_depth_ > 0) return;
  // A failed statement may have ended the transaction already (a full disk rolls it back).
  if (sqlite3_get_autocommit(store_.db_)) return;
  if (!store_.together_failed_ &&
      sqlite3_exec(store_.db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
    return;
  if (!store_.together_failed_) store_.report_failure("write");
  sqlite3_exec(store_.db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace gt
