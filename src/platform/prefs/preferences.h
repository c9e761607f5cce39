#pragma once
// The preference store: typed values by key in one SQLite file. Every write is its own committed
// transaction, so a crash of the app never loses a value whose set_* call has returned.
// Main thread only (one connection, no locking of our own).

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace gt {

/// A stored value: int is signed 32-bit, float 32-bit, text UTF-8.
using PrefValue = std::variant<std::int32_t, float, std::string>;

class Preferences {
 public:
  /// The store's file inside the data folder.
  static constexpr std::string_view kFileName = "prefs.sqlite";

  /// Opens (or creates) the store in `data_dir`, creating the folder when missing.
  /// A file that SQLite finds not a database or damaged, that fails its integrity check, that
  /// is some other program's database, or that is not a regular file is renamed aside with a
  /// time stamp and the store starts empty; the log names the new path. A sound store that
  /// cannot be written is opened read-only, and the log says progress will not be saved. Any
  /// other failure (no permission, no file handles, a link to a missing file) keeps the file
  /// untouched, logs one error and returns an in-memory store. Never returns null.
  static std::unique_ptr<Preferences> open(const std::filesystem::path& data_dir);
  /// A store that lives as long as the object (tests, fallback).
  static std::unique_ptr<Preferences> open_in_memory();

  /// The app's store. An in-memory store until the app installs one with set_main().
  static Preferences& main();
  /// Replaces the app's store; the previous one is closed.
  static void set_main(std::unique_ptr<Preferences> store);

  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  /// The stored int, or `def` when the key is missing or holds another type.
  std::int32_t get_int(std::string_view key, std::int32_t def = 0) const;
  /// The stored float, or `def` when the key is missing or holds another type.
  float get_float(std::string_view key, float def = 0.f) const;
  /// The stored text, or `def` when the key is missing or holds another type.
  std::string get_text(std::string_view key, std::string_view def = {}) const;

  /// Stores a value, replacing any value of any type under `key`; committed on return.
  /// A write the disk refuses logs one error (until a write succeeds) and is held in memory:
  /// reads see it, later writes join it, and retry() writes them all at once.
  void set_int(std::string_view key, std::int32_t value);
  /// As set_int; NaN and infinities read back as written.
  void set_float(std::string_view key, float value);
  /// As set_int; any bytes, empty text included.
  void set_text(std::string_view key, std::string_view value);

  /// Whether any value, of any type, is stored under `key`.
  bool has_key(std::string_view key) const;
  /// Removes the key; a missing key is not an error.
  void delete_key(std::string_view key);
  /// Every key with its typed value, sorted by key.
  std::map<std::string, PrefValue> all() const;

  /// Whether values outlive the process (false for the in-memory store and the fallback).
  bool is_persistent() const { return !file_.empty(); }
  /// Whether the store was opened read-only (every write fails and is reported).
  bool is_read_only() const { return read_only_; }
  /// What is stored under `key` as it would be shown in a log line (`text "abc"`,
  /// `integer 4294967296`), or "nothing" when the key is missing.
  std::string describe(std::string_view key) const;
  /// Lets the next failed write log again (a failing disk is told once per level, not once
  /// per run and not once per frame), and retries the held writes.
  void report_failures_again() {
    failing_ = false;
    retry();
  }
  /// Writes every held value in one transaction; true when nothing is held any more.
  bool retry();
  /// Whether what is set now outlives the run: false for a store in memory or read-only, and
  /// while refused writes are held.
  bool saving() const { return is_persistent() && !read_only_ && held_.empty(); }
  /// The store's file; empty when in memory.
  const std::filesystem::path& file() const { return file_; }

  /// Writes made while a Together lives are one transaction, committed when the outermost one
  /// ends: a kill before then keeps none of them, and a write the disk refuses rolls them all
  /// back (the log says so once). Values that belong together (a level and its reward, a
  /// price and what it bought) are written inside one.
  class Together {
   public:
    explicit Together(Preferences& store);
    ~Together();
    Together(const Together&) = delete;
    Together& operator=(const Together&) = delete;

   private:
    Preferences& store_;
  };

 private:
  enum class Type : int { Int = 1, Float = 2, Text = 3 };
  struct Statements;

  enum class Outcome { Ok, Unusable, Unavailable };
  struct Connection;

  Preferences(sqlite3* db, std::unique_ptr<Statements> statements, std::filesystem::path file);
  /// Opens, checks and prepares one database; `Unusable` means the file itself is bad.
  static Connection connect(const std::string& location, bool file_existed, bool read_only);
  static Connection connect_read_only(const std::filesystem::path& file);

  /// A value to write, or nullopt to delete the key.
  using Change = std::optional<PrefValue>;
  /// Every write goes through here: to the disk, or held while writes fail.
  void write(std::string_view key, Change change);
  /// One write on the disk, no transaction of its own; false when refused.
  bool write_row(std::string_view key, const Change& change);
  /// The held change of `key`, if any (the newest one of a failed Together first).
  const Change* held(std::string_view key) const;
  /// The statement's result row for `key` when it exists with `type`, else null (reset later).
  sqlite3_stmt* find(std::string_view key, Type type) const;
  void report_failure(const char* what) const;

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
  std::unique_ptr<Statements> statements_;
  // Set after a failed write so that a broken disk gives one line, not one per frame.
  mutable bool failing_ = false;
  bool read_only_ = false;
  // Open Together scopes, whether a write inside them failed, and their writes, which a
  // failure moves to held_ as a whole.
  int together_depth_ = 0;
  bool together_failed_ = false;
  std::vector<std::pair<std::string, Change>> together_writes_;
  // Writes the disk refused, newest value per key: read as stored, written by retry().
  std::map<std::string, Change, std::less<>> held_;
};

}  // namespace gt
