#pragma once
// Keyboard play on the desktop: 1-9 and 0, then Q to P, tap the first to twentieth tube in row
// order (row 1 left to right, then row 2); Backspace or Ctrl+Z undo; R restarts (Shift+R too,
// and only Shift+R on boards with a fourteenth tube, whose key R is); Escape closes the open
// panel or opens the settings. A key does what a tap on the same control would, so a covered
// or disabled control stays out of reach. While a text field has the keyboard the keys are
// its own, and Escape lets go of it. F11 belongs to the window.

#include <array>
#include <cstdint>

#include "panels/panel_table.h"
#include "platform/core/behaviour.h"
#include "platform/core/node.h"

namespace gt {

class Button;
class Column;
class GameControll;
class ReturnBallControll;

class DesktopKeys : public Behaviour {
 public:
  // Handed in by the scene before the first frame.
  GameControll* game = nullptr;        // whose tubes the keys tap
  ReturnBallControll* undo = nullptr;  // whose button the undo keys press

  /// The tube key index (0 for key 1 ... 9 for key 0, 10 for Q ... 19 for P) of a key, or -1.
  static int tube_index_of(std::int32_t key);

 protected:
  void on_start() override;
  void on_frame() override;

 private:
  struct PanelClose {
    Node::Id panel;
    Ref<Button> close;
  };
  void handle(std::int32_t key, std::uint16_t mods);
  /// The tube at `index` in row order, or null.
  Column* tube_at(int index) const;
  /// The first shown panel of the panel table that closes on Escape, or null. While one is
  /// shown only Escape acts: it clicks the panel's close button (a button whose name holds
  /// "Close").
  const PanelClose* open_panel() const;
  static void click(const Ref<Button>& button);

  std::array<PanelClose, kPanelTable.size()> panels_{};
  std::size_t panel_count_ = 0;
  Ref<Button> settings_;
  Ref<Button> restart_;
};

}  // namespace gt
