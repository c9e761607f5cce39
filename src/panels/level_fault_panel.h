#pragma once
// The card on an empty board that says why it is empty: a level that could not be read, with
// the way on to the next readable one, or no readable level at all. Without it a player saw
// an empty board and could not get past it.

#include <cstdint>

#include "platform/core/behaviour.h"

namespace gt {

class Button;
class Label;

class LevelFaultPanel : public Behaviour {
 public:
  Label* Text = nullptr;
  /// Goes on past the unreadable level; shown only when a level after it exists.
  Button* SkipLevelBTN = nullptr;

  /// "Level N could not be read", with the way on when `later_levels`.
  void show_unreadable(int32_t level, bool later_levels);
  /// No level of the set could be read (a missing, empty or unlistable folder).
  void show_no_levels();
  void hide();
};

}  // namespace gt
