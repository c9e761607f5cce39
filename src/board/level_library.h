#pragma once
// Every level asset of the assets folder, read once per folder when the game scene is first
// built, so that building a level on a frame of play reads no file and allocates nothing.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "board/level_asset.h"

namespace gt {

class LevelLibrary {
 public:
  /// The levels of the asset loader's folder, read on first use (and again when the folder
  /// changes). Main thread.
  static const LevelLibrary& main();

  /// Reads Level/Level1, Level/Level2, ... while the files exist.
  explicit LevelLibrary(std::filesystem::path root);

  /// The number of the last level of the unbroken run of files from 1.
  int32_t count() const { return static_cast<int32_t>(levels_.size()); }
  /// The most tubes and balls of any level that loaded (for sizing the pools).
  int max_tubes() const { return max_tubes_; }
  int max_balls() const { return max_balls_; }

  /// The level, or null with one error in the log naming the file and the problem: a missing
  /// or malformed file, a tube over `maxball` balls, or a first tube that is empty or complete
  /// (the level would count as won while it is built).
  const LevelAsset* find(int32_t number, int32_t maxball) const;

  /// Why the board cannot play this data, or empty.
  static std::string board_fault(const LevelAsset& level, int32_t maxball);

  const std::filesystem::path& root() const { return root_; }

 private:
  struct Entry {
    std::optional<LevelAsset> level;
    std::string error;  // why it did not parse
  };
  std::filesystem::path root_;
  std::vector<Entry> levels_;
  int max_tubes_ = 0;
  int max_balls_ = 0;
};

}  // namespace gt
