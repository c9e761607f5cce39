#include "board/return_ball_controll.h"

#include <string>

#include "board/ball.h"
#include "board/column.h"
#include "board/game_controll.h"
#include "board/object_pooler.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "services/ad_manager.h"

namespace gt {

void ReturnBallControll::set_label(int32_t value) {
  if (!ReturnBTN) return;
  if (Label* label = ReturnBTN->node().find_in_children<Label>())
    label->set_text(value > 0 ? std::to_string(value) : std::string("+5"));
}

int32_t ReturnBallControll::ReturnValue() const { return game->session.undo_left(); }

void ReturnBallControll::show_allowance() {
  const int32_t left = ReturnValue();
  set_label(left);
  if (ReturnBTNimage) ReturnBTNimage->set_active(left > 0);
  if (ReturnBTNvideoicon) ReturnBTNvideoicon->set_active(left == 0);
}

void ReturnBallControll::ResetData() {
  game->session.refill_undo();
  show_allowance();
}

Ball* ReturnBallControll::ball_in_flight() const {
  if (!game->board.returning()) return nullptr;
  return game->ball_view(game->board.returning()->ball);
}

void ReturnBallControll::Return() {
  if (ReturnValue() <= 0) {
    if (ads)
      ads->ShowRewardVideo([self = Ref<ReturnBallControll>(this)](bool) {
        if (ReturnBallControll* undo = self.get()) undo->ResetData();
      });
    return;
  }
  // Nothing to take back, or the last return is still in the air: the board refuses.
  const Board::Undo undo = game->board.undo();
  if (!undo.started) return;
  // A lifted ball went home first: the board never holds one ball in two places, and the
  // return cannot overfill the tube it was lifted from.
  if (undo.put_back)
    if (Column* home = game->column(undo.put_back->tube)) home->show(*undo.put_back);

  game->session.spend_undo();
  show_allowance();
  if (Column* current = game->column(undo.from)) {
    current->sync();
    current->show_check(undo.leave_check);
  }
  Ball* ball = game->ball_view(undo.ball);
  Column* tube = game->column(undo.to);
  if (!ball || !tube) return;
  const glm::vec3 target = tube->Spaw ? tube->Spaw->position() : tube->node().transform().position();
  // The ball may still be on its way down from the move being undone.
  TweenManager::main().kill_tweens_of(ball->node());
  TweenManager::main().jump(ball->node(), target, 0.2f, 1, 0.1f)
      .on_complete([self = Ref<ReturnBallControll>(this), id = undo.ball] {
        if (ReturnBallControll* undo = self.get()) undo->land(id);
      });
}

void ReturnBallControll::land(int32_t id) {
  // A rebuild in the meantime has parked the ball and emptied the board.
  if (!game->board.returning() || game->board.returning()->ball != id) return;
  const Board::Landing landing = game->board.land();
  Ball* ball = game->ball_view(landing.ball);
  Column* tube = game->column(landing.tube);
  if (!landing.landed || !ball || !tube) return;
  ball->IDcolumn = tube->ID;
  ball->node().set_parent(&tube->node(), true);
  tube->sync();
  tube->show_check(landing.check);
  TweenManager::main().local_move(ball->node(), tube->moved_slot(tube->balls.size()), 0.25f)
      .ease(Ease::kOutBounce);
}

void ReturnBallControll::abandon_flight() {
  Ball* flying = ball_in_flight();
  if (!flying) return;
  TweenManager::main().kill_tweens_of(flying->node());
  flying->node().set_parent(&pool->node());
  flying->node().hide();
}

}  // namespace gt
