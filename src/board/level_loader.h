#pragma once
// Loads the level asset of a level number for the board, refusing data the board cannot play.

#include <cstdint>
#include <optional>

#include "board/level_asset.h"

namespace gt {

/// Loads "Level/Level<number>". Nothing (and one error in the log naming the file and the
/// problem) when the file is missing or malformed, a tube holds more than `maxball` balls, or
/// the first tube is empty or complete (the level would count as won while it is built).
std::optional<LevelAsset> load_level_asset(int32_t number, int32_t maxball);

/// The refusal reason for parsed data, or empty when the board can play it.
std::string board_fault(const LevelAsset& level, int32_t maxball);

/// The number of the last level of an unbroken run of level files from 1 (0 when none).
int32_t count_levels();

/// The largest tube and ball counts over levels 1..count (for sizing the pools); levels that
/// fail to load are skipped.
struct LevelExtent {
  int tubes = 0;
  int balls = 0;
};
LevelExtent measure_levels(int32_t count);

}  // namespace gt
