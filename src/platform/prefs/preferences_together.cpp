// One transaction around several writes of the preference store.

#include <sqlite3.h>

#include "platform/host/host.h"
#include "platform/prefs/preferences.h"

namespace gt {

Preferences::Together::Together(Preferences& store) : store_(store) {
  if (store_.together_depth_++ > 0) return;
  store_.together_failed_ = false;
  store_.together_writes_.clear();
  // Writes held from before go first; if they still cannot, these join them.
  if (!store_.retry()) {
    store_.together_failed_ = true;
    return;
  }
  // IMMEDIATE takes the write lock now, so the commit cannot fail on a busy reader.
  if (sqlite3_exec(store_.db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    store_.together_failed_ = true;
    store_.report_failure("write");
  }
}

Preferences::Together::~Together() {
  if (--store_.together_depth_ > 0) return;
  Preferences& s = store_;
  if (!s.together_failed_ && sqlite3_exec(s.db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    s.together_failed_ = true;
    s.report_failure("write");
  }
  if (s.together_failed_) {
    // A failed statement may have ended the transaction already (a full disk rolls it back).
    if (!sqlite3_get_autocommit(s.db_)) sqlite3_exec(s.db_, "ROLLBACK", nullptr, nullptr, nullptr);
    for (auto& [key, change] : s.together_writes_) s.held_.insert_or_assign(std::move(key), std::move(change));
  } else {
    s.failing_ = false;
    if (s.is_persistent()) host::storage_written();
  }
  s.together_writes_.clear();
  s.together_failed_ = false;
}

}  // namespace gt
