#pragma once
// The game's own board played by taps, so that solutions are replayed as the player would
// tap them.

#include <optional>
#include <vector>

#include "rules/board.h"
#include "levels/level_asset.h"
#include "rules/solver.h"

namespace gt::testing_support {

/// A board holding `tubes` as a level build places them.
inline Board board_of(const std::vector<TubeState>& tubes, int capacity = kTubeCapacity) {
  Board board(capacity);
  for (const TubeState& t : tubes) board.place_tube(t.id, t.balls);
  return board;
}

/// Taps each move as two taps; true when every move lifted and then dropped.
inline bool replay(Board& board, const std::vector<Move>& moves) {
  for (const Move& m : moves) {
    if (board.tap(m.from_id).kind != Board::TapKind::lift || board.tap(m.to_id).kind != Board::TapKind::drop)
      return false;
  }
  return true;
}

/// Tubes 1..n from lists of colours.
inline std::vector<TubeState> numbered(const std::vector<std::vector<int32_t>>& balls) {
  std::vector<TubeState> tubes;
  for (size_t i = 0; i < balls.size(); ++i) {
    tubes.push_back(TubeState{static_cast<int32_t>(i + 1), balls[i]});
  }
  return tubes;
}

inline LevelAsset level_of(const std::vector<std::vector<int32_t>>& balls, int32_t percent = 50) {
  LevelAsset level;
  level.percent150G = percent;
  for (size_t i = 0; i < balls.size(); ++i) {
    ColumnAsset c;
    c.ID = static_cast<int32_t>(i + 1);
    for (int32_t b : balls[i]) c.balls.push_back(BallAsset{b});
    level.column.push_back(c);
  }
  return level;
}

// A deal of 3 colours in 4 tubes from which every line of play gets stuck.
inline const std::vector<std::vector<int32_t>> kSmallUnsolvable = {
    {2, 2, 1, 3}, {2, 3, 1, 1}, {2, 1, 3, 3}, {}};

// 12 colours in 14 tubes, two of them empty, that cannot be won.
inline const std::vector<std::vector<int32_t>> kLargeUnsolvable = {{1, 7, 1, 5},
                                                                   {11, 7, 10, 3},
                                                                   {2, 11, 7, 3},
                                                                   {9, 4, 2, 12},
                                                                   {12, 8, 11, 9},
                                                                   {3, 7, 6, 5},
                                                                   {12, 1, 2, 8},
                                                                   {5, 11, 10, 8},
                                                                   {2, 4, 5, 4},
                                                                   {3, 10, 6, 12},
                                                                   {4, 8, 6, 9},
                                                                   {9, 10, 1, 6},
                                                                   {},
                                                                   {}};

}  // namespace gt::testing_support
