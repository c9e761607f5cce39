#pragma once
// Every level asset of the assets folder, read once per folder, so that building a level on a
// frame of play reads no file and allocates nothing. The game's own library lists the folder
// at once and reads the files on a worker thread: the first board needs one level, not two
// thousand.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "levels/level_asset.h"

namespace gt {

class LevelLibrary {
 public:
  /// The levels of the asset loader's folder, listed on first use (and again when the folder
  /// changes) and read in the background (Reading::kInBackground). A holder of the shared
  /// library keeps its levels alive across a change of folder. Main thread.
  static std::shared_ptr<const LevelLibrary> shared();
  static const LevelLibrary& main() { return *shared(); }

  /// Level numbers past this are not read (a stray name must not size the library).
  static constexpr int32_t kMaxLevels = 100000;

  enum class Reading {
    kAtOnce,        // the constructor returns with every file read
    kInBackground,  // the constructor lists the folder; a worker thread reads the files
  };

  /// Reads every Level/LevelN.json of `root`. Logs one error for a missing Level folder, for a
  /// folder without level files and for each run of missing numbers below the last (all
  /// before it returns), and one for each file that cannot be read (in the background: when
  /// the worker reaches it).
  explicit LevelLibrary(std::filesystem::path root, Reading reading = Reading::kAtOnce);
  /// Stops a background read early and waits for its thread.
  ~LevelLibrary();
  LevelLibrary(const LevelLibrary&) = delete;
  LevelLibrary& operator=(const LevelLibrary&) = delete;

  /// The highest level number among the well-formed file names (gaps included); known once
  /// the folder is listed.
  int32_t count() const { return count_; }
  /// Whether the folder was listed to its end: after a failed listing (no file handles, say)
  /// the set may go on past count(), so nothing may call it finished.
  bool listed() const { return listed_; }
  /// The most tubes and balls of any level that was accepted; refused files count for
  /// nothing. These wait for a background read to end.
  int max_tubes() const;
  int max_balls() const;
  /// Whether every file has been read.
  bool complete() const { return complete_.load(std::memory_order_acquire); }
  /// The share of the files read so far (1 once complete): the loading bar's progress.
  float read_share() const {
    if (complete() || count_ <= 0) return 1.f;
    return static_cast<float>(read_.load(std::memory_order_relaxed)) / static_cast<float>(count_);
  }
  /// Blocks until every file has been read.
  void wait() const;

  /// The level, or null with one error in the log naming the file and the problem: a missing
  /// or malformed file, or a level that breaks the content rules of `levels check`
  /// (level_content_faults, for a capacity of `maxball`).
  /// With `faulty_too` (the level test tools are on), a level that breaks only the content
  /// rules is built all the same, with a warning: the tools are there to inspect such data.
  /// A level over the capacity is never built.
  /// A level the background read has not reached yet is read on the calling thread (one
  /// file); one it is reading just now is waited for. Main thread.
  const LevelAsset* find(int32_t number, int32_t maxball, bool faulty_too = false) const;

  const std::filesystem::path& root() const { return root_; }

 private:
  /// Which level numbers have a well-formed name in `dir`, indexed by number and ending at
  /// the last (one error when there are none).
  static std::vector<bool> scan(const std::filesystem::path& dir, bool& listed);

  struct Entry {
    std::optional<LevelAsset> level;
    std::string error;  // why it did not parse, or its first content fault
    bool sound = true;  // false: breaks the content rules
  };
  // Whoever moves an entry from kUnread to kReading reads it; the others wait for kRead.
  enum State : std::uint8_t { kUnread, kReading, kRead };

  /// The entry of level `number`, read first if nobody has (any thread).
  const Entry& entry(int32_t number) const;
  void read_entry(int32_t number, Entry& entry) const;
  /// Reads every entry on `workers` threads (this one included), then sets the maxima.
  void read_all(int32_t workers);

  std::filesystem::path root_;
  std::vector<bool> present_;
  int32_t count_ = 0;
  bool listed_ = true;
  // Filled by whichever thread claims each entry; the vector itself never changes size.
  mutable std::vector<Entry> levels_;
  mutable std::unique_ptr<std::atomic<std::uint8_t>[]> state_;
  int max_tubes_ = 0;
  int max_balls_ = 0;
  std::atomic<bool> complete_{false};
  std::atomic<std::int32_t> read_{0};
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

}  // namespace gt
