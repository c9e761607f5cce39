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

void ReturnBallControll::on_start() {
  Ballmove.clear();
  Columnmove.clear();
  // Room for a long level's history, so recording a move does not allocate.
  Ballmove.reserve(512);
  Columnmove.reserve(512);
}

void ReturnBallControll::set_label(int32_t value) {
  if (!ReturnBTN) return;
  if (Label* label = ReturnBTN->node().find_in_children<Label>())
    label->set_text(value > 0 ? std::to_string(value) : std::string("+5"));
}

void ReturnBallControll::show_refilled() {
  ReturnValue = kAllowance;
  set_label(ReturnValue);
  if (ReturnBTNimage) ReturnBTNimage->show();
  if (ReturnBTNvideoicon) ReturnBTNvideoicon->hide();
}

void ReturnBallControll::ResetData() {
  show_refilled();
  Ballmove.clear();
  Columnmove.clear();
}

void ReturnBallControll::AddBallHistory() {
  GameControll* game = GameControll::instance;
  if (!game || !game->Ballchoise || !game->Columnchoise) return;
  Ballmove.push_back(game->Ballchoise);
  Columnmove.push_back(game->Columnchoise);
}

void ReturnBallControll::Return() {
  if (ReturnValue <= 0) {
    if (AdManager::instance)
      AdManager::instance->ShowRewardVideo([self = Ref<ReturnBallControll>(this)](bool) {
        if (ReturnBallControll* undo = self.get()) undo->show_refilled();
      });
    return;
  }
  if (Ballmove.empty() || Columnmove.empty() || Ballmove.size() != Columnmove.size()) return;

  // A lifted ball is put back first: the board never holds one ball in two places, and the
  // return cannot overfill the tube it was lifted from.
  GameControll* game = GameControll::instance;
  if (game && game->Ballchoise) {
    if (Column* source = game->Ballchoise->node().find_in_parents<Column>()) source->Choiseball();
  }

  --ReturnValue;
  set_label(ReturnValue);
  Ball* ball = Ballmove.back();
  if (Column* current = ball->node().find_in_parents<Column>()) {
    auto& list = current->balls;
    for (auto it = list.end(); it != list.begin();) {
      --it;
      if (*it == ball) {
        list.erase(it);
        break;
      }
    }
    current->CheckSame();
  }
  Ballmove.pop_back();
  Column* tube = Columnmove.back();
  if (ReturnValue == 0) {
    if (ReturnBTNimage) ReturnBTNimage->hide();
    if (ReturnBTNvideoicon) ReturnBTNvideoicon->show();
    set_label(0);
  }
  flying_ = ball;
  flight_serial_ = game ? game->build_serial() : 0;
  const glm::vec3 target = tube->Spaw ? tube->Spaw->position() : tube->node().transform().position();
  // The ball may still be on its way down from the move being undone.
  TweenManager::main().kill_tweens_of(ball->node());
  TweenManager::main().jump(ball->node(), target, 0.2f, 1, 0.1f)
      .on_complete([self = Ref<ReturnBallControll>(this), b = Ref<Ball>(ball),
                    t = Ref<Column>(tube)] {
        ReturnBallControll* undo = self.get();
        if (undo && b.get() && t.get()) undo->land(*b.get(), *t.get());
      });
}

void ReturnBallControll::land(Ball& ball, Column& tube) {
  GameControll* game = GameControll::instance;
  // A rebuild in the meantime has parked the ball and cleared the history.
  if (flying_ != &ball || !game || game->build_serial() != flight_serial_) return;
  flying_ = nullptr;
  ball.IDcolumn = tube.ID;
  ball.node().set_parent(&tube.node(), true);
  tube.balls.push_back(&ball);
  tube.CheckSame();
  if (!Columnmove.empty()) Columnmove.pop_back();
  TweenManager::main().local_move(ball.node(), tube.moved_slot(tube.balls.size()), 0.25f)
      .ease(Ease::kOutBounce);
}

void ReturnBallControll::abandon_flight() {
  if (!flying_) return;
  TweenManager::main().kill_tweens_of(flying_->node());
  if (ObjectPooler::Instance) flying_->node().set_parent(&ObjectPooler::Instance->node());
  flying_->node().hide();
  flying_ = nullptr;
}

}  // namespace gt
