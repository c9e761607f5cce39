#pragma once
// The tap rules of a tube, written out independently of the solver, so that solutions can be
// replayed as the player would tap them.

#include <algorithm>
#include <optional>
#include <vector>

#include "board/level_asset.h"
#include "solver.h"

namespace gt::testing_support {

class TapBoard {
 public:
  explicit TapBoard(const std::vector<TubeState>& tubes, int capacity = kDefaultMaxball)
      : tubes_(tubes), capacity_(capacity) {}

  enum class Outcome { lift, nothing, put_back, drop, refuse };

  /// One tap on the tube with `id`.
  Outcome tap(int32_t id) {
    TubeState& t = tube(id);
    if (!lifted_) {
      if (t.balls.empty()) return Outcome::nothing;
      lifted_ = t.balls.back();
      t.balls.pop_back();
      from_ = id;
      return Outcome::lift;
    }
    if (from_ == id) {
      t.balls.push_back(*lifted_);
      lifted_.reset();
      return Outcome::put_back;
    }
    if ((t.balls.empty() || t.balls.back() == *lifted_) &&
        static_cast<int>(t.balls.size()) < capacity_) {
      t.balls.push_back(*lifted_);
      lifted_.reset();
      return Outcome::drop;
    }
    tube(from_).balls.push_back(*lifted_);
    lifted_.reset();
    tap(id);
    return Outcome::refuse;
  }

  bool won() const {
    if (lifted_) return false;
    return std::all_of(tubes_.begin(), tubes_.end(), [&](const TubeState& t) {
      if (t.balls.empty()) return true;
      return static_cast<int>(t.balls.size()) == capacity_ &&
             std::all_of(t.balls.begin(), t.balls.end(),
                         [&](int32_t c) { return c == t.balls[0]; });
    });
  }

  /// Taps each move as two taps; true when every move lifted and then dropped.
  bool replay(const std::vector<Move>& moves) {
    for (const Move& m : moves) {
      if (tap(m.from_id) != Outcome::lift || tap(m.to_id) != Outcome::drop) return false;
    }
    return true;
  }

 private:
  TubeState& tube(int32_t id) {
    return *std::find_if(tubes_.begin(), tubes_.end(),
                         [&](const TubeState& t) { return t.id == id; });
  }

  std::vector<TubeState> tubes_;
  int capacity_;
  std::optional<int32_t> lifted_;
  int32_t from_ = 0;
};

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
