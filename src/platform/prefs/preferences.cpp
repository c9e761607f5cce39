#include "platform/prefs/preferences.h"

#include <sqlite3.h>

#include <chrono>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cmath>
#include <ctime>
#include <exception>
#include <limits>
#include <system_error>

#include "platform/log/log.h"
#include "platform/core/service_slot.h"
#include "platform/host/host.h"

namespace gt {
namespace fs = std::filesystem;

struct Preferences::Statements {
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* list = nullptr;

  ~Statements() {
    sqlite3_finalize(get);
    sqlite3_finalize(put);
    sqlite3_finalize(remove);
    sqlite3_finalize(list);
  }
};

struct Preferences::Connection {
  sqlite3* db = nullptr;
  std::unique_ptr<Statements> statements;
  Outcome outcome = Outcome::Unavailable;
  bool read_only = false;
  std::string error;
};

namespace {

// Statements that live for the whole connection; cached so a write on a frame only binds and
// steps.
constexpr const char* kGetSql = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kPutSql =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kRemoveSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kListSql = "SELECT key, type, value FROM prefs ORDER BY key";

// An empty view may carry a null pointer, which SQLite would store as NULL.
void bind_text(sqlite3_stmt* stmt, int index, std::string_view text) {
  sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                    SQLITE_STATIC);
}

std::string column_text(sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  if (text == nullptr) return {};
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

// A file that SQLite itself finds damaged or not a database. Anything else (no permission,
// no file handles, a full or read-only disk) says nothing about the file, which is kept.
bool is_bad_file(int code) {
  switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return true;
    default:
      return false;
  }
}

std::string utc_stamp() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &tm);
  return buffer;
}

// Renames the store and its journal files to a free time-stamped name; never deletes.
// Returns the new path of the store, or empty with `error` set.
fs::path move_aside(const fs::path& file, std::string& error) {
  const std::string base = file.string() + ".corrupt-" + utc_stamp();
  fs::path target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec) || fs::exists(target.string() + "-wal", ec); ++n)
    target = base + "-" + std::to_string(n);
  fs::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  // The journal belongs to the damaged file; left behind it could be replayed into the new one.
  for (const char* suffix : {"-wal", "-shm"}) {
    fs::path side = file.string() + suffix;
    if (fs::exists(side, ec)) fs::rename(side, target.string() + suffix, ec);
  }
  return target;
}

std::unique_ptr<Preferences> memory_fallback(const fs::path& dir, const std::string& reason);

}  // namespace

Preferences::Connection Preferences::connect(const std::string& location, bool file_existed,
                                             bool read_only) {
  Connection c;
  const int flags = read_only ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI
                              : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(location.c_str(), &c.db, flags, nullptr);
  auto close = [&](Outcome outcome) {
    c.outcome = outcome;
    c.statements.reset();
    sqlite3_close_v2(c.db);
    c.db = nullptr;
    return std::move(c);
  };
  auto fail = [&](int code) {
    c.error = c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(code);
    return close(file_existed && is_bad_file(code) ? Outcome::Unusable : Outcome::Unavailable);
  };
  // A sound SQLite file that is not our store: moved aside as it is, never changed in place.
  auto foreign = [&](std::string why) {
    c.error = "not a preference store of the game: " + why;
    return close(Outcome::Unusable);
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(c.db, 1);
  sqlite3_busy_timeout(c.db, 2000);

  // A file that is not a database fails here already (SQLITE_NOTADB).
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(c.db, "PRAGMA integrity_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_step(check);
  std::string verdict = rc == SQLITE_ROW ? column_text(check, 0) : std::string();
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return fail(rc);
  if (verdict != "ok") {
    // The report spans lines and may be long; the log keeps it to one line.
    for (char& ch : verdict)
      if (ch == '\n') ch = ' ';
    if (verdict.size() > 200) verdict = verdict.substr(0, 200) + "...";
    c.error = "integrity check: " + verdict;
    return close(Outcome::Unusable);
  }

  // The schema is checked before anything is written, so a foreign file is moved aside exactly
  // as it was: a file with tables but none called prefs is some other program's.
  sqlite3_stmt* schema = nullptr;
  rc = sqlite3_prepare_v2(c.db,
                          "SELECT count(*), coalesce(sum(type = 'table' AND name = 'prefs'), 0) "
                          "FROM sqlite_schema",
                          -1, &schema, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_step(schema);
  const int objects = rc == SQLITE_ROW ? sqlite3_column_int(schema, 0) : 0;
  const bool has_prefs = rc == SQLITE_ROW && sqlite3_column_int(schema, 1) > 0;
  sqlite3_finalize(schema);
  if (rc != SQLITE_ROW) return fail(rc);
  if (!has_prefs && objects > 0) return foreign("it holds tables but no prefs table");
  if (!has_prefs) {
    if (read_only) {
      c.error = "the file holds no store and cannot be written";
      return close(Outcome::Unavailable);
    }
    rc = sqlite3_exec(c.db,
                      "CREATE TABLE prefs ("
                      " key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
  }
  c.statements = std::make_unique<Statements>();
  for (auto [sql, stmt] : {std::pair{kGetSql, &c.statements->get},
                           std::pair{kPutSql, &c.statements->put},
                           std::pair{kRemoveSql, &c.statements->remove},
                           std::pair{kListSql, &c.statements->list}}) {
    rc = sqlite3_prepare_v3(c.db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
    // A prefs table with other columns: some other program's table of our name.
    if ((rc & 0xff) == SQLITE_ERROR) return foreign(sqlite3_errmsg(c.db));
    if (rc != SQLITE_OK) return fail(rc);
  }
  if (read_only || sqlite3_db_readonly(c.db, "main") == 1) {
    c.read_only = true;
    c.outcome = Outcome::Ok;
    return c;
  }

  // WAL with synchronous=NORMAL: each commit is in the log file before the call returns, so it
  // survives any crash of the process; only a power cut may drop the last commits.
  rc = sqlite3_exec(c.db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                    nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  c.outcome = Outcome::Ok;
  return c;
}

Preferences::Connection Preferences::connect_read_only(const fs::path& file) {
  std::string uri = "file:";
  // The path goes into a URI: every byte that is not plainly safe is escaped.
  for (unsigned char ch : file.string()) {
    if (std::isalnum(ch) || ch == '/' || ch == '.' || ch == '-' || ch == '_') {
      uri += static_cast<char>(ch);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", ch);
      uri += hex;
    }
  }
  Connection c = connect(uri, true, true);
  std::error_code ec;
  // A WAL store in a folder we cannot write, closed cleanly (no -wal file left), cannot get
  // its shared-memory file; nothing can change it under us then, so it is read as immutable.
  if (c.outcome == Outcome::Unavailable && !fs::exists(file.string() + "-wal", ec))
    c = connect(uri + "?immutable=1", true, true);
  return c;
}

std::unique_ptr<Preferences> Preferences::open(const fs::path& data_dir) {
  std::error_code ec;
  if (data_dir.empty()) return memory_fallback(data_dir, "no data folder");
  fs::create_directories(data_dir, ec);
  if (ec || !fs::is_directory(data_dir)) {
    return memory_fallback(data_dir, ec ? ec.message() : "not a folder");
  }
  const fs::path file = data_dir / kFileName;
  const fs::file_status link = fs::symlink_status(file, ec);
  const fs::file_status target = fs::status(file, ec);
  if (fs::is_symlink(link) && !fs::exists(target)) {
    // Followed, SQLite would create a file wherever the link points.
    return memory_fallback(data_dir, "the store " + file.string() +
                                         " is a link to a missing file; it is not followed");
  }
  const bool existed = fs::exists(link);
  std::string aside_reason;
  if (existed && !fs::is_regular_file(target)) {
    // A folder, FIFO or device under the store's name holds no progress, and a FIFO would
    // block the open.
    aside_reason = "not a regular file";
  }

  Connection c;
  if (aside_reason.empty()) {
    c = connect(file.string(), existed, false);
    if (c.outcome == Outcome::Unusable) aside_reason = c.error;
  }
  if (!aside_reason.empty()) {
    std::string move_error;
    fs::path aside = move_aside(file, move_error);
    if (aside.empty()) {
      return memory_fallback(data_dir, "store " + file.string() + " could not be used (" +
                                           aside_reason + ") nor moved aside: " + move_error);
    }
    log_error("Preference store {} could not be used ({}); moved it to {} and started empty",
              file.string(), aside_reason, aside.string());
    c = connect(file.string(), false, false);
  } else if (c.outcome == Outcome::Unavailable && existed) {
    // A sound store we may not write (a read-only folder or file): progress is read, not lost.
    const std::string write_error = c.error;
    Connection ro = connect_read_only(file);
    if (ro.outcome == Outcome::Ok) {
      c = std::move(ro);
      c.error = write_error;
    } else {
      c.error = write_error;
    }
  }
  if (c.outcome != Outcome::Ok) {
    if (existed && fs::exists(file, ec))
      return memory_fallback(data_dir, "store " + file.string() + " cannot be opened: " + c.error +
                                           "; the file is kept as it is");
    return memory_fallback(data_dir, c.error);
  }
  if (c.read_only)
    log_error("Preference store {} can only be read ({}); progress is read but will not be saved",
              file.string(), c.error.empty() ? "the file is not writable" : c.error);
  auto store = std::unique_ptr<Preferences>(new Preferences(c.db, std::move(c.statements), file));
  store->read_only_ = c.read_only;
  return store;
}

namespace {

std::unique_ptr<Preferences> memory_fallback(const fs::path& dir, const std::string& reason) {
  log_error("Preference store cannot be kept in data folder '{}' ({}); settings last only until "
            "the game closes",
            dir.string(), reason);
  return Preferences::open_in_memory();
}

}  // namespace

std::unique_ptr<Preferences> Preferences::open_in_memory() {
  Connection c = connect(":memory:", false, false);
  if (c.outcome != Outcome::Ok) {
    // Only out of memory gets here; nothing sensible is left to fall back on.
    log_error("Preference store: in-memory database failed ({})", c.error);
    std::terminate();
  }
  return std::unique_ptr<Preferences>(new Preferences(c.db, std::move(c.statements), {}));
}

Preferences& Preferences::main() {
  return ServiceSlot<Preferences>::get([] { return open_in_memory(); });
}

void Preferences::set_main(std::unique_ptr<Preferences> store) { ServiceSlot<Preferences>::set(std::move(store)); }

Preferences::Preferences(sqlite3* db, std::unique_ptr<Statements> statements, fs::path file)
    : db_(db), file_(std::move(file)), statements_(std::move(statements)) {}

Preferences::~Preferences() {
  statements_.reset();
  sqlite3_close_v2(db_);
}

sqlite3_stmt* Preferences::find(std::string_view key, Type type) const {
  sqlite3_stmt* stmt = statements_->get;
  sqlite3_reset(stmt);
  bind_text(stmt, 1, key);
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_int(stmt, 0) == static_cast<int>(type)) return stmt;
  } else if (rc != SQLITE_DONE) {
    report_failure("read");
  }
  return nullptr;
}

const Preferences::Change* Preferences::held(std::string_view key) const {
  if (together_failed_)
    for (auto it = together_writes_.rbegin(); it != together_writes_.rend(); ++it)
      if (it->first == key) return &it->second;
  auto it = held_.find(key);
  return it == held_.end() ? nullptr : &it->second;
}

namespace {
// A held value of the asked type, else the default (as a stored one of another type reads).
template <class T>
T held_as(const std::optional<PrefValue>& change, T def) {
  const T* value = change ? std::get_if<T>(&*change) : nullptr;
  return value ? *value : def;
}
}  // namespace

std::int32_t Preferences::get_int(std::string_view key, std::int32_t def) const {
  if (const Change* h = held(key)) return held_as(*h, def);
  std::int32_t out = def;
  if (sqlite3_stmt* row = find(key, Type::Int); row && sqlite3_column_type(row, 1) == SQLITE_INTEGER) {
    sqlite3_int64 v = sqlite3_column_int64(row, 1);
    // The file may have been edited by hand; a value out of range is not ours.
    if (v >= INT32_MIN && v <= INT32_MAX) out = static_cast<std::int32_t>(v);
  }
  sqlite3_reset(statements_->get);
  return out;
}

float Preferences::get_float(std::string_view key, float def) const {
  if (const Change* h = held(key)) return held_as(*h, def);
  float out = def;
  if (sqlite3_stmt* row = find(key, Type::Float)) {
    int column = sqlite3_column_type(row, 1);
    if (column == SQLITE_FLOAT || column == SQLITE_INTEGER)
      out = static_cast<float>(sqlite3_column_double(row, 1));
    else if (column == SQLITE_NULL)  // SQLite stores NaN as NULL
      out = std::numeric_limits<float>::quiet_NaN();
  }
  sqlite3_reset(statements_->get);
  return out;
}

std::string Preferences::get_text(std::string_view key, std::string_view def) const {
  if (const Change* h = held(key)) return held_as(*h, std::string(def));
  std::string out(def);
  if (sqlite3_stmt* row = find(key, Type::Text); row && sqlite3_column_type(row, 1) == SQLITE_TEXT)
    out = column_text(row, 1);
  sqlite3_reset(statements_->get);
  return out;
}

std::string Preferences::describe(std::string_view key) const {
  sqlite3_stmt* stmt = statements_->get;
  sqlite3_reset(stmt);
  bind_text(stmt, 1, key);
  std::string out = "nothing";
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    const char* kinds[] = {"a value of unknown kind", "integer", "float", "text"};
    const int type = sqlite3_column_int(stmt, 0);
    out = kinds[type >= 1 && type <= 3 ? type : 0];
    switch (sqlite3_column_type(stmt, 1)) {
      case SQLITE_INTEGER: out += " " + std::to_string(sqlite3_column_int64(stmt, 1)); break;
      case SQLITE_FLOAT: out += " " + std::to_string(sqlite3_column_double(stmt, 1)); break;
      case SQLITE_NULL: out += " NULL"; break;
      default: {
        std::string text = column_text(stmt, 1);
        if (text.size() > 40) text = text.substr(0, 40) + "...";
        out += " \"" + text + "\"";
      }
    }
  }
  sqlite3_reset(stmt);
  return out;
}

bool Preferences::has_key(std::string_view key) const {
  if (const Change* h = held(key)) return h->has_value();
  sqlite3_stmt* stmt = statements_->get;
  sqlite3_reset(stmt);
  bind_text(stmt, 1, key);
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) report_failure("read");
  sqlite3_reset(stmt);
  return rc == SQLITE_ROW;
}

void Preferences::set_int(std::string_view key, std::int32_t value) { write(key, PrefValue(value)); }

void Preferences::set_float(std::string_view key, float value) { write(key, PrefValue(value)); }

void Preferences::set_text(std::string_view key, std::string_view value) {
  write(key, PrefValue(std::string(value)));
}

void Preferences::delete_key(std::string_view key) { write(key, std::nullopt); }

void Preferences::write(std::string_view key, Change change) {
  if (together_depth_ > 0) {
    // After a failure inside, the rest joins the held values at the end, as one.
    if (!together_failed_ && !write_row(key, change)) {
      together_failed_ = true;
      report_failure("write");
    }
    together_writes_.emplace_back(std::string(key), std::move(change));
    return;
  }
  // While writes are held a new one joins them: written alone it could land without an
  // older one it belongs with.
  if (held_.empty() && write_row(key, change)) {
    failing_ = false;
    if (is_persistent()) host::storage_written();
    return;
  }
  if (held_.empty()) report_failure("write");
  held_.insert_or_assign(std::string(key), std::move(change));
}

bool Preferences::write_row(std::string_view key, const Change& change) {
  sqlite3_stmt* stmt = change ? statements_->put : statements_->remove;
  sqlite3_reset(stmt);
  bind_text(stmt, 1, key);
  if (change) {
    if (const auto* i = std::get_if<std::int32_t>(&*change)) {
      sqlite3_bind_int(stmt, 2, static_cast<int>(Type::Int));
      sqlite3_bind_int(stmt, 3, *i);
    } else if (const auto* f = std::get_if<float>(&*change)) {
      sqlite3_bind_int(stmt, 2, static_cast<int>(Type::Float));
      sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
    } else {
      sqlite3_bind_int(stmt, 2, static_cast<int>(Type::Text));
      bind_text(stmt, 3, std::get<std::string>(*change));
    }
  }
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE;
}

bool Preferences::retry() {
  if (held_.empty() || together_depth_ > 0) return held_.empty();
  bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (auto it = held_.begin(); ok && it != held_.end(); ++it) ok = write_row(it->first, it->second);
  if (ok) ok = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    report_failure("write");
    return false;
  }
  log_info("Preference store {} takes writes again: wrote the {} values held meanwhile", file_.string(),
           held_.size());
  held_.clear();
  failing_ = false;
  if (is_persistent()) host::storage_written();
  return true;
}

std::map<std::string, PrefValue> Preferences::all() const {
  std::map<std::string, PrefValue> out;
  sqlite3_stmt* stmt = statements_->list;
  sqlite3_reset(stmt);
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    std::string key = column_text(stmt, 0);
    int column = sqlite3_column_type(stmt, 2);
    switch (static_cast<Type>(sqlite3_column_int(stmt, 1))) {
      case Type::Int: {
        sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
        if (column == SQLITE_INTEGER && v >= INT32_MIN && v <= INT32_MAX)
          out.emplace(std::move(key), static_cast<std::int32_t>(v));
        break;
      }
      case Type::Float:
        if (column == SQLITE_NULL)
          out.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
        else if (column == SQLITE_FLOAT || column == SQLITE_INTEGER)
          out.emplace(std::move(key), static_cast<float>(sqlite3_column_double(stmt, 2)));
        break;
      case Type::Text:
        if (column == SQLITE_TEXT) out.emplace(std::move(key), column_text(stmt, 2));
        break;
      default:
        break;  // a row some other program wrote: not a value of ours
    }
  }
  if (rc != SQLITE_DONE) report_failure("read");
  sqlite3_reset(stmt);
  auto overlay = [&out](const std::string& key, const Change& change) {
    if (change) out.insert_or_assign(key, *change);
    else out.erase(key);
  };
  for (const auto& [key, change] : held_) overlay(key, change);
  if (together_failed_)
    for (const auto& [key, change] : together_writes_) overlay(key, change);
  return out;
}

void Preferences::report_failure(const char* what) const {
  if (failing_) return;
  failing_ = true;
  const bool write = std::string_view(what) == "write";
  log_error("Preference store {} failed on {}: {}{}", what,
            is_persistent() ? file_.string() : std::string("memory"), sqlite3_errmsg(db_),
            write ? "; progress made now will not be saved" : "");
}

}  // namespace gt
