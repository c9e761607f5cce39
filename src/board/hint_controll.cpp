#include "board/hint_controll.h"

#include "board/ball.h"
#include "board/column.h"
#include "board/game_controll.h"
#include "board/return_ball_controll.h"
#include "platform/core/time.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "services/ad_manager.h"

namespace gt {
namespace {
constexpr float kPulseSeconds = 0.25f;
// Height over a tube's foot where the hint's arc starts and ends: a little over the rim.
constexpr float kArcFoot = 1.36f;
const glm::vec3 kOne{1.f};
}  // namespace

void HintControll::on_instance_create() { worker_ = std::make_unique<SolverWorker>(); }

void HintControll::on_start() {
  arc_.build(scene());
  show_dead_end(false);
  if (DeadEndText) DeadEndText->set_text(kDeadEndMessage);
}

void HintControll::on_instance_destroy() { worker_.reset(); }

bool HintControll::dead_end_shown() const {
  return DeadEndText && DeadEndText->node().parent() && DeadEndText->node().parent()->active_self();
}

void HintControll::ShowHint() {
  // At a told dead end there is no move to show: no advert is watched for nothing.
  if (!game->_playing || dead_end_shown()) return;
  if (test_mode || !ads) {
    ask_hint();
    return;
  }
  // The advert decides when (and whether) the hint comes; the board may be gone by then.
  ads->ShowRewardVideo([self = Ref<HintControll>(this)](bool) {
    if (HintControll* h = self.get()) h->ask_hint();
  });
}

void HintControll::ask_hint() {
  hint_wanted_ = true;
  asked_ = true;
  if (worker_) worker_->request(SolverWorker::Job::kHint, position_, serial_, hint_budget);
}

void HintControll::on_frame() {
  if (!worker_) return;
  // The position is read only when the board or the level's session says it may have changed.
  if (game->board.revision() != revision_ || game->session.revision() != session_revision_) {
    revision_ = game->board.revision();
    session_revision_ = game->session.revision();
    const SolverPosition now = SolverPosition::of(game->board);
    if (!(now == position_)) {
      position_ = now;
      ++serial_;
      board_changed();
    }
  }
  if (test_mode && asked_) worker_->wait_idle();
  asked_ = false;
  while (auto a = worker_->take()) answer(*a);
  if (hint_ && Time::unscaled_time() >= hint_until_) clear_hint();
}

void HintControll::board_changed() {
  clear_hint();
  show_dead_end(false);
  if (position_.tube_count == 0) return;
  worker_->request(SolverWorker::Job::kDeadEnd, position_, serial_, dead_end_budget);
  asked_ = true;
  if (hint_wanted_) worker_->request(SolverWorker::Job::kHint, position_, serial_, hint_budget);
}

void HintControll::answer(const SolverWorker::Answer& a) {
  if (a.serial != serial_) return;  // about a board that is gone
  // Either search may be the first to prove there is no way out.
  if (a.decided && !a.solvable) show_dead_end(true);
  if (a.job == SolverWorker::Job::kDeadEnd) return;
  hint_wanted_ = false;
  if (!a.has_move) return;
  clear_hint();
  hint_ = Shown{a.from, a.to};
  hint_until_ = Time::unscaled_time() + hint_seconds;
  const int loops = std::max(2, static_cast<int>(hint_seconds / kPulseSeconds + 0.5f)) & ~1;
  Column* tubes[2] = {game->column(a.from), game->column(a.to)};
  for (int i = 0; i < 2; ++i)
    if (Column* tube = tubes[i]) {
      hint_tubes_[i] = tube->node().id();
      pulse(tube->node(), 1.12f, loops, hint_pulses_[i]);
    }
  if (!tubes[0] || !tubes[1]) return;
  // Which way: the ball to move bobs up a little, and an arc runs over to the tube it goes to.
  if (!tubes[0]->balls.empty() && tubes[0]->balls.back() != game->Ballchoise) {
    Node& ball = tubes[0]->balls.back()->node();
    lifted_ = ball.id();
    lifted_from_ = ball.transform().local_position();
    lift_ = TweenManager::main().local_move(ball, lifted_from_ + glm::vec3(0.f, kLift, 0.f), kPulseSeconds * 2.f)
                .loops(std::max(2, loops / 2) & ~1, LoopType::kYoyo)
                .ease(Ease::kInOutSine);
  }
  // From just over the source's rim to the arrow's tip just over the target's.
  auto above = [](const Column& c) { return c.transform().position() + glm::vec3(0.f, kArcFoot, 0.f); };
  arc_.show(above(*tubes[0]), above(*tubes[1]));
}

void HintControll::clear_hint() {
  hint_.reset();
  arc_.hide();
  // Back into its slot, unless a tap has taken the ball since (its own move stopped the bob).
  if (lift_.is_valid()) {
    lift_.kill();
    if (Node* ball = Node::resolve(lifted_)) ball->transform().set_local_position(lifted_from_);
  }
  lift_ = {};
  lifted_ = {};
  for (int i = 0; i < 2; ++i) {
    stop_pulse(hint_pulses_[i], Node::resolve(hint_tubes_[i]));
    hint_tubes_[i] = {};
  }
}

void HintControll::show_dead_end(bool on) {
  if (DeadEndText && DeadEndText->node().parent()) DeadEndText->node().parent()->set_active(on);
  Button* targets[2] = {undo->ReturnBTN, game->AddcolumnBTN};
  for (int i = 0; i < 2; ++i) {
    stop_pulse(button_pulses_[i], Node::resolve(pulsed_buttons_[i]));
    pulsed_buttons_[i] = {};
    if (on && targets[i]) {
      pulsed_buttons_[i] = targets[i]->node().id();
      pulse(targets[i]->node(), 1.12f, kEndless, button_pulses_[i]);
    }
  }
}

void HintControll::pulse(Node& node, float scale, int loops, TweenHandle& handle) {
  node.transform().set_local_scale(kOne);
  handle = TweenManager::main().scale(node, kOne * scale, kPulseSeconds).loops(loops, LoopType::kYoyo)
               .ease(Ease::kInOutSine);
}

void HintControll::stop_pulse(TweenHandle& handle, Node* node) {
  if (handle.is_valid()) handle.kill();
  handle = {};
  if (node) node->transform().set_local_scale(kOne);
}

}  // namespace gt
