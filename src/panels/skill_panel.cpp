/*
 * Hides both offer tables at the start, then shows or dismisses each by restarting its tween or
 * playing it backwards, opening or closing the shared dark overlay in the same call.
 */
#include "panels/skill_panel.h"

#include "panels/black_panel.h"
#include "platform/tween/tweens.h"

namespace gt {

void SkillPanel::on_start() {
  if (Moretubetab) Moretubetab->hide();
  if (Removeballtable) Removeballtable->hide();
}

void SkillPanel::OpenMoretubeTable(bool active) {
  if (active) {
    Tweens::restart_by_id(kMoretubeTween);
    BlackPanel::Open();
  } else {
    Tweens::play_backwards_by_id(kMoretubeTween);
    BlackPanel::Close();
  }
}

void SkillPanel::OpenRemoveBallTable(bool active) {
  if (active) {
    BlackPanel::Open();
    Tweens::restart_by_id(kRemoveballTween);
  } else {
    Tweens::play_backwards_by_id(kRemoveballTween);
    BlackPanel::Close();
  }
}

}  // namespace gt
