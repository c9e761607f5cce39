#include "panels/infomation_panel.h"

#include "board/game_controll.h"
#include "platform/ui/label.h"

namespace gt {

void InfomationPanel::set_level_text(const std::string& text) {
  if (LevelText) LevelText->set_text(text);
}

void InfomationPanel::on_frame() {
  if (!game || !MovesText) return;
  const int32_t moves = game->board.moves();
  if (moves == shown_moves_) return;
  shown_moves_ = moves;
  // "Moves " and a few digits stay in the string's own buffer: no heap on a move.
  MovesText->set_text(moves_text(moves));
}

}  // namespace gt
