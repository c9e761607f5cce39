/*
 * Puts a message on the card and decides whether the skip button shows; both pointers may be null.
 */
#include "panels/level_fault_panel.h"

#include <string>

#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace gt {

void LevelFaultPanel::show_unreadable(int32_t level, bool later_levels) {
  node().show();
  if (Text) Text->set_text("Level " + std::to_string(level) + " could not be read");
  // Set either way, since a reused card may still show the button.
  if (SkipLevelBTN) SkipLevelBTN->node().set_active(later_levels);
}

void LevelFaultPanel::show_no_levels() {
  node().show();
  if (Text) Text->set_text("No level could be read");
  if (SkipLevelBTN) SkipLevelBTN->node().hide();
}

void LevelFaultPanel::hide() { node().hide(); }

}  // namespace gt
