#pragma once

#include <cstdint>

#include "platform/core/behaviour.h"

namespace gt {

class Column;

class Ball : public Behaviour {
 public:
  int32_t ID = 0;        // colour id
  int32_t IDcolumn = 0;  // ID of the tube the ball belongs to

  /// A tap on the ball acts on its tube (for the lifted ball: its source tube).
  void Choise();
  /// Takes the material of colour ID from the ball material list.
  void ChangeColor();
};

}  // namespace gt
