#pragma once
// The information panel of the game screen: the level label and, under it, the moves made.

#include <cstdint>
#include <string>

#include "platform/core/single_instance.h"

namespace gt {

class GameControll;
class Label;

class InfomationPanel : public SingleInstance<InfomationPanel> {
 public:
  Label* LevelText = nullptr;
  /// "Moves N": the board's count, redrawn when it changes.
  Label* MovesText = nullptr;
  /// The board whose moves are counted (set by the scene).
  GameControll* game = nullptr;

  /// Writes the level label (nothing when the label is not set).
  void set_level_text(const std::string& text);
  /// The text of the counter for `moves`.
  static std::string moves_text(int32_t moves) { return "Moves " + std::to_string(moves); }

 protected:
  void on_frame() override;

 private:
  int32_t shown_moves_ = -1;
};

}  // namespace gt
