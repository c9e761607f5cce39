#pragma once
// Every level asset of the assets folder, read once per folder when the game scene is first
// built, so that building a level on a frame of play reads no file and allocates nothing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "board/level_asset.h"

namespace gt {

class LevelLibrary {
 public:
  /// The levels of the asset loader's folder, read on first use (and again when the folder
  /// changes). A holder of the shared library keeps its levels alive across a change of
  /// folder. Main thread.
  static std::shared_ptr<const LevelLibrary> shared();
  static const LevelLibrary& main() { return *shared(); }

  /// Level numbers past this are not read (a stray name must not size the library).
  static constexpr int32_t kMaxLevels = 100000;

  /// Reads every Level/LevelN.json of `root`. Logs one error for a missing Level folder, for a
  /// folder without level files, for each run of missing numbers below the last, and for each
  /// file that cannot be read.
  explicit LevelLibrary(std::filesystem::path root);

  /// The highest level number among the well-formed file names (gaps included).
  int32_t count() const { return static_cast<int32_t>(levels_.size()); }
  /// The most tubes and balls of any level that was accepted (for sizing the pools); refused
  /// files count for nothing.
  int max_tubes() const { return max_tubes_; }
  int max_balls() const { return max_balls_; }

  /// The level, or null with one error in the log naming the file and the problem: a missing
  /// or malformed file, or a level that breaks the content rules of `levels check`
  /// (level_content_faults, for a capacity of `maxball`).
  /// With `faulty_too` (the level test tools are on), a level that breaks only the content
  /// rules is built all the same, with a warning: the tools are there to inspect such data.
  /// A level over the capacity is never built.
  const LevelAsset* find(int32_t number, int32_t maxball, bool faulty_too = false) const;

  const std::filesystem::path& root() const { return root_; }

 private:
  /// The level numbers of the well-formed names in `dir` (one error when there are none).
  static std::set<int32_t> scan(const std::filesystem::path& dir);

  struct Entry {
    std::optional<LevelAsset> level;
    std::string error;  // why it did not parse, or its first content fault
    bool sound = true;  // false: breaks the content rules
  };
  std::filesystem::path root_;
  std::vector<Entry> levels_;
  int max_tubes_ = 0;
  int max_balls_ = 0;
};

}  // namespace gt
