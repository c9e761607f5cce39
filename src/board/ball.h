#pragma once

#include <cstdint>

#include "platform/core/behaviour.h"

namespace gt {

class Column;
class GameControll;
class Stylecontroller;

class Ball : public Behaviour {
 public:
  int32_t ID = 0;        // colour id
  int32_t IDcolumn = 0;  // ID of the tube the ball belongs to
  // Handed to every pooled ball by the scene before the first frame.
  GameControll* game = nullptr;     // a tap counts only while the board takes taps
  const Stylecontroller* style = nullptr;  // the ball materials of the theme in use

  /// A tap on the ball acts on its tube (for the lifted ball: its source tube).
  void Choise();
  /// Takes the material of colour ID from the ball material list.
  void ChangeColor();
};

}  // namespace gt
