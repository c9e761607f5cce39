#pragma once
// The level test tool that stores a typed level number; the board takes it up at its next
// build (restart, next level).

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/core/behaviour.h"

namespace gt {

class Datacontroll;
class Label;
class TestLevel;

class ChoiseLv : public Behaviour {
 public:
  Label* Input = nullptr;  // the typed level number
  // Handed in by the scene before the first frame.
  Datacontroll* progress = nullptr;  // where the level number is stored
  TestLevel* report = nullptr;       // where the outcome is told

  /// Stores the typed number as the level number; anything but a whole number in
  /// 1..2147483647 is refused with a notice and the level number stays.
  void Choise();

  /// A whole decimal number in 1..2147483647 (blanks around it allowed), or nothing.
  static std::optional<int32_t> parse_level(std::string_view text);
};

}  // namespace gt
