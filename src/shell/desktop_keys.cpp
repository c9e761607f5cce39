/*
 * Turns key presses into the button clicks and tube taps that a pointer could make. On start it
 * looks up the panels that close on Escape and two buttons by name; each frame the pressed keys go
 * to a focused text field if there is one, otherwise to the key handler. That handler tries
 * Escape, undo, restart and tube keys in this order, and an open panel stops everything after
 * Escape.
 */
#include "shell/desktop_keys.h"

#include <string_view>

#include "board/column.h"
#include "board/game_controll.h"
#include "board/return_ball_controll.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/keys.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"

namespace gt {
namespace {

// The position of a character is the tube index: '1' gives 0, '0' gives 9, 'q' gives 10 and 'r'
// gives 13.
constexpr std::string_view kTubeKeys = "1234567890qwertyuiop";
constexpr int kRestartTube = 13;  // the fourteenth tube's key is R

// Depth first, the node before its children, so the first match in child order wins.
Button* find_close_button(Node& node) {
  if (Button* b = node.get<Button>(); b && node.name().find("Close") != std::string::npos) return b;
  for (std::size_t i = 0; i < node.child_count(); ++i)
    if (Button* b = find_close_button(node.child(i))) return b;
  return nullptr;
}

Button* button_called(Scene& scene, const char* name) {
  Node* n = scene.find(name);
  return n ? n->get<Button>() : nullptr;
}

}  // namespace

int DesktopKeys::tube_index_of(std::int32_t key) {
  // The range is checked before the cast to char: a key code of 0x131 would otherwise be cut to
  // 0x31 and taken for '1'.
  if (key <= 0 || key > 127) return -1;
  std::size_t at = kTubeKeys.find(static_cast<char>(key));
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

void DesktopKeys::on_start() {
  // Everything a key reaches is looked up once; a key press searches nothing.
  panel_count_ = 0;
  for (const PanelRow& row : kPanelTable) {
    if (!row.closes_on_escape) continue;
    Node* panel = scene().find(row.name);
    if (!panel) continue;
    // Panels the scene lacks leave no gap, and table order is kept, which decides the panel that
    // open_panel finds first.
    panels_[panel_count_++] = {panel->id(), find_close_button(*panel)};
  }
  settings_ = button_called(scene(), "OpenPause");
  restart_ = button_called(scene(), "ResetBTN");
}

void DesktopKeys::on_frame() {
  // Keys typed into a text field are its own; Escape lets go of the field.
  if (InputField* field = InputField::focused()) {
    for (const KeyPress& k : Input::main().keys())
      if (k.key == keys::kEscape) field->blur();
    return;
  }
  for (const KeyPress& k : Input::main().keys()) handle(k.key, k.mods);
}

void DesktopKeys::click(const Ref<Button>& button) {
  if (Button* b = button.get()) b->click();
}

const DesktopKeys::PanelClose* DesktopKeys::open_panel() const {
  for (std::size_t i = 0; i < panel_count_; ++i) {
    Node* panel = Node::resolve(panels_[i].panel);
    if (panel && panel->active_in_hierarchy()) return &panels_[i];
  }
  return nullptr;
}

Column* DesktopKeys::tube_at(int index) const {
  // Row order: row 1 before row 2, then left to right. Boards are small, so count instead of
  // sorting (no allocation).
  auto row_of = [game = game](const Column& c) {
    // A tube that is not directly under row1 counts as row 2.
    return game->row1 && c.node().parent() == &game->row1->node() ? 1 : 2;
  };
  auto before = [&](const Column& a, const Column& b) {
    int ra = row_of(a), rb = row_of(b);
    if (ra != rb) return ra < rb;
    return a.transform().position().x < b.transform().position().x;
  };
  for (Column* c : game->columnList) {
    if (!c->node().active_in_hierarchy()) continue;
    // The rank is the number of active tubes that come before this one. With five tubes in row 1,
    // the leftmost tube of row 2 has rank 5 and answers to key 6.
    int rank = 0;
    for (Column* other : game->columnList)
      if (other != c && other->node().active_in_hierarchy() && before(*other, *c)) ++rank;
    if (rank == index) return c;
  }
  return nullptr;
}

void DesktopKeys::handle(std::int32_t key, std::uint16_t mods) {
  if (key == keys::kEscape) {
    // An open panel takes the Escape even when it has no close button, so the settings never open
    // behind it.
    if (const PanelClose* panel = open_panel())
      click(panel->close);
    else
      click(settings_);
    return;
  }
  if (open_panel()) return;
  const bool ctrl = (mods & keys::kCtrl) != 0;
  const bool shift = (mods & keys::kShift) != 0;
  if (key == keys::kBackspace || (ctrl && key == keys::of('z'))) {
    if (undo->ReturnBTN) undo->ReturnBTN->click();
    return;
  }
  if ((mods & (keys::kAlt | keys::kGui)) != 0) return;
  // With a fourteenth tube on the board a plain R fails this test and goes on to the tube lookup
  // as index 13.
  if (key == keys::of('r') && (ctrl || shift || !tube_at(kRestartTube))) {
    click(restart_);
    return;
  }
  if (ctrl) return;
  const int index = tube_index_of(key);
  if (index < 0) return;
  if (Column* tube = tube_at(index)) tube->Choise();
}

}  // namespace gt
