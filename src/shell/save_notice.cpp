/*
 * Checks the store every frame but touches the notice only when its state must change.
 */
#include "shell/save_notice.h"

#include "platform/prefs/preferences.h"

namespace gt {

void SaveNotice::on_frame() {
  const bool show = !Preferences::main().saving();
  if (Notice && Notice->active_self() != show) Notice->set_active(show);
}

}  // namespace gt
