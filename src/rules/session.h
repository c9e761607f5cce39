#pragma once
// The rules of one level's play that are not the board's: the aids a level allows once each
// (the colour removal and the extra tube), the undo allowance and the colours the removal may
// take. Pure; the controllers read and change it, the hint watches its revision.

#include <cstdint>
#include <span>

#include "rules/board.h"

namespace gt {

class Session {
 public:
  /// Moves a full allowance takes back before a video refills it.
  static constexpr int32_t kUndoAllowance = 5;

  /// A new level: no aid used, the allowance full.
  void start();

  bool colour_removed() const { return colour_removed_; }
  bool tube_added() const { return tube_added_; }
  /// Each aid counts once per level; using one again changes nothing.
  void use_colour_removal();
  void use_extra_tube();

  int32_t undo_left() const { return undo_left_; }
  /// Spends one move of the allowance; false (and nothing spent) when none is left.
  bool spend_undo();
  void refill_undo();

  /// The colours the removal may take from `board` now: each colour that still stands in a
  /// tube that is not complete, once, in the board's order. Writes at most out.size() of them
  /// and returns how many it wrote.
  static int32_t removable_colours(const Board& board, std::span<int32_t> out);

  /// Grows with every change of the session.
  uint64_t revision() const { return revision_; }

 private:
  bool colour_removed_ = false;
  bool tube_added_ = false;
  int32_t undo_left_ = kUndoAllowance;
  uint64_t revision_ = 0;
};

}  // namespace gt
