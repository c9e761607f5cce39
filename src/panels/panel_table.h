#pragma once
// Every panel of the game screen in one table, read by the keys (Escape closes the first open
// one that closes on Escape, in table order: those that open over others first), by the
// driver's panel state, and by the rule of whether the player may tap the board.

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/signal.h"

namespace gt {

struct PanelRow {
  std::string_view name;        // the panel's node
  std::string_view shown_node;  // the node whose being shown means the panel is up
  bool overlay;                 // the dark overlay under the others
  bool closes_on_escape;
  bool blocks_board;            // while it is open the board takes no taps
};

inline constexpr std::array<PanelRow, 11> kPanelTable{{
    {"Popupthemmepanel", "ThemeImage", false, true, false},
    {"RatePanel", "RatePanel", false, true, true},
    {"Moretubetab", "Moretubetab", false, true, false},
    {"Removeballtable", "Removeballtable", false, true, false},
    {"Shopcontroll", "Shopcontroll", false, true, true},
    {"LevelMap", "LevelMap", false, true, true},
    {"PausePanel", "PausePanel", false, true, true},
    {"DailyPanel", "DailyPanel", false, true, true},
    {"TestLevel", "TestLevel", false, true, false},
    {"Victorypanel", "Victorypanel", false, true, false},
    {"BlackPanel", "BlackPanel", true, false, false},
}};

/// The row of `name`, or null.
constexpr const PanelRow* panel_row(std::string_view name) {
  for (const PanelRow& row : kPanelTable)
    if (row.name == name) return &row;
  return nullptr;
}

/// Which panels of the table are open, as the panels say when they open and close (a panel
/// is open from its opening on, though its node may still be fading in or out).
class OpenPanels : public Behaviour {
 public:
  /// Marks the panel `name` (a row of the table) open or closed.
  void set_open(std::string_view name, bool open);
  /// Some open panel blocks the board.
  bool board_blocked() const { return blocking_ > 0; }
  /// Raised when board_blocked() changes.
  Signal<bool> board_blocked_changed;

 private:
  std::array<bool, kPanelTable.size()> open_{};
  int blocking_ = 0;
};

}  // namespace gt
