/*
 * Holds one level's aid flags and undo allowance; a repeated aid or a refused undo leaves the
 * revision alone, while start() and refill_undo() raise it even when nothing else changes.
 */
#include "rules/session.h"

namespace gt {

void Session::start() {
  colour_removed_ = false;
  tube_added_ = false;
  undo_left_ = kUndoAllowance;
  // Counted on, not reset, so a new level cannot show a number seen before.
  ++revision_;
}

void Session::use_colour_removal() {
  if (colour_removed_) return;
  colour_removed_ = true;
  ++revision_;
}

void Session::use_extra_tube() {
  if (tube_added_) return;
  tube_added_ = true;
  ++revision_;
}

bool Session::spend_undo() {
  if (undo_left_ <= 0) return false;
  --undo_left_;
  ++revision_;
  return true;
}

void Session::refill_undo() {
  undo_left_ = kUndoAllowance;
  ++revision_;
}

int32_t Session::removable_colours(const Board& board, std::span<int32_t> out) {
  int32_t count = 0;
  for (const Board::Tube& t : board.tubes()) {
    if (board.complete(t.id)) continue;
    for (const Board::Ball& b : t.balls()) {
      bool known = false;
      for (int32_t i = 0; i < count; ++i) known = known || out[static_cast<std::size_t>(i)] == b.colour;
      // Once out is full, further new colours are dropped; an empty span gives 0.
      if (!known && count < static_cast<int32_t>(out.size())) out[static_cast<std::size_t>(count++)] = b.colour;
    }
  }
  return count;
}

}  // namespace gt
