/*
 * Drives the overlay's fade by tween id; opening shows the node before the tween restarts.
 */
#include "panels/black_panel.h"

#include "platform/tween/tweens.h"

namespace gt {

void BlackPanel::Open() {
  if (instance) instance->node().show();
  Tweens::restart_by_id(kTweenId);
}

void BlackPanel::Close() { Tweens::play_backwards_by_id(kTweenId); }

}  // namespace gt
