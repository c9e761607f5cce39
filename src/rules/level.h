#pragma once
// The level value: the tubes of one level and their starting balls, and the limits that the
// level reader, the game, the checker and the solver all count against. Pure data.

#include <cstdint>

#include "rules/inline_vector.h"

namespace gt {

/// Balls a tube holds (`Maxball` unless set otherwise): the one figure that the level reader,
/// the game, the checker and the solver count against.
inline constexpr int32_t kTubeCapacity = 4;
/// Number of ball colours in the palette; colour ids index it directly (1..kBallPaletteSize).
/// The range of colours everywhere: the level reader, the checker and the solver.
inline constexpr int32_t kBallPaletteSize = 12;
/// Most tubes a level may hold; the tube pool is sized for this plus the extra tube.
inline constexpr int32_t kMaxLevelTubes = 14;
/// Longest shortest solution a level file may state: every ball of the largest board moved
/// many times over; a larger "best" is a damaged file.
inline constexpr int32_t kMaxBestMoves = 10000;

struct BallAsset {
  int32_t ID = 0;  // colour id
};

struct ColumnAsset {
  int32_t ID = 0;  // tube number within the level, 1 upwards
  // Bottom first. Inline up to a full tube: a level the game can build needs no heap block;
  // an overfull tube (which the checker refuses) spills to the heap.
  InlineVector<BallAsset, kTubeCapacity> balls;
};
static_assert(sizeof(ColumnAsset) <= 24, "the library holds thousands of levels of 14 tubes");

struct LevelAsset {
  int32_t Gold = 0;
  int32_t percent150G = 0;
  int32_t percentGiftTheme = 0;
  /// The length of a proved shortest solution without aids; 0 when none is proved (the file
  /// then carries no "best").
  int32_t best = 0;
  // Build order. Inline up to the most tubes the board holds, so that a level the game can
  // build is one block of plain data.
  SpillVector<ColumnAsset, kMaxLevelTubes> column;
};

}  // namespace gt
