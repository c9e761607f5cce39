/*
 * Opens and closes two tables by playing tweens found by id, forwards to open and backwards to
 * close, after hiding both at the start.
 */
#include "board/skill_panel.h"

#include "platform/tween/tweens.h"

namespace gt {

void SkillPanel::on_start() {
  if (Moretubetab) Moretubetab->hide();
  if (Removeballtable) Removeballtable->hide();
}

void SkillPanel::OpenMoretubeTable(bool active) {
  if (active) {
    Tweens::restart_by_id(kMoretubeTween);
    Tweens::restart_by_id(kBlackTween);
  } else {
    Tweens::play_backwards_by_id(kMoretubeTween);
    Tweens::play_backwards_by_id(kBlackTween);
  }
}

// Shares kBlackTween with the other table, so closing either one plays it backwards.
void SkillPanel::OpenRemoveBallTable(bool active) {
  if (active) {
    Tweens::restart_by_id(kBlackTween);
    Tweens::restart_by_id(kRemoveballTween);
  } else {
    Tweens::play_backwards_by_id(kRemoveballTween);
    Tweens::play_backwards_by_id(kBlackTween);
  }
}

}  // namespace gt
