/*
 * Keeps a count of the open panels that block the board, signalling only when it leaves or returns
 * to zero.
 */
#include "panels/panel_table.h"

#include "platform/log/log.h"

namespace gt {

void OpenPanels::set_open(std::string_view name, bool open) {
  for (std::size_t i = 0; i < kPanelTable.size(); ++i) {
    if (kPanelTable[i].name != name) continue;
    // Repeating a state must not move blocking_ twice.
    if (open_[i] == open) return;
    open_[i] = open;
    if (!kPanelTable[i].blocks_board) return;
    const bool was = board_blocked();
    blocking_ += open ? 1 : -1;
    if (board_blocked() != was) board_blocked_changed(board_blocked());
    return;
  }
  log_error("panel \"{}\" is in no row of the panel table", name);
}

}  // namespace gt
