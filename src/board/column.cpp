/*
 * Turns taps on a tube into moves on the shared board and shows the outcome. A tap goes to the
 * board first, which has already recorded its change when show() picks the matching animation.
 * Each animation calls sync() to rebuild the ball list from the board, then aims its tween by the
 * new count. Completion checks end in show_check(), which stores the flag and may lead to the win
 * check.
 */
#include "board/column.h"

#include "board/ball.h"
#include "board/game_controll.h"
#include "platform/audio/audio_source.h"
#include "platform/input/vibrator.h"
#include "platform/prefs/preferences.h"
#include "platform/render/particle_effect.h"
#include "platform/tween/tween_manager.h"
#include "sound/audio.h"

namespace gt {

void Column::on_create() {
  balls.clear();
  // Room for a full tube, so the refills in sync() need not allocate during play.
  balls.reserve(Board::kMaxStack);
}

glm::vec3 Column::center() const {
  // Halfway between the slot reference and the hover point.
  glm::vec3 low = RebornPos ? RebornPos->position() : transform().position();
  // Without a hover point both ends coincide and the result is the lower point itself.
  glm::vec3 high = Spaw ? Spaw->position() : low;
  return (low + high) * 0.5f;
}

// The count includes the arriving ball: for the third ball, 0.27 * 3 - 0.45 puts it 0.36 above the
// reference, where built_slot(2) gives 0.34.
glm::vec3 Column::moved_slot(std::size_t count) const {
  glm::vec3 ref = RebornPos ? RebornPos->local_position() : glm::vec3(0.f);
  return {0.f, ref.y + 0.27f * static_cast<float>(count) - 0.45f, ref.z};
}

glm::vec3 Column::built_slot(std::size_t index) const {
  glm::vec3 ref = RebornPos ? RebornPos->local_position() : glm::vec3(0.f);
  return {0.f, ref.y - 0.2f + 0.27f * static_cast<float>(index), ref.z};
}

void Column::stop_movement(Ball& ball) { TweenManager::main().kill_tweens_of(ball.node()); }

// A missing key reads as 0, which means sound is on.
bool Column::sound_on() const { return Preferences::main().get_int("Sound", 0) == 0; }

void Column::sync() {
  balls.clear();
  // A tube the board does not know ends up with an empty list.
  const Board::Tube* tube = game->board.tube(ID);
  if (!tube) return;
  for (const Board::Ball& b : tube->balls())
    if (Ball* view = game->ball_view(b.id)) balls.push_back(view);
}

void Column::Choise() {
  if (game->_playing) Choiseball();
}

// Does not test _playing itself, so a caller such as Ball::Choise has to do it first.
void Column::Choiseball() {
  show(game->board.tap(ID));
}

void Column::show(const Board::Tap& tap) {
  switch (tap.kind) {
    case Board::TapKind::nothing:
      return;
    case Board::TapKind::lift:
      return lift(tap.change);
    case Board::TapKind::put_back:
      return put_back(tap.change);
    case Board::TapKind::drop:
      return drop(tap.change);
    case Board::TapKind::refuse:
      refuse(tap.change);
      // Must follow refuse(), which clears Ballchoise; lift() then sets it to the newly raised
      // ball.
      if (tap.relifted) lift(tap.relift);
      return;
  }
}

void Column::lift(const Board::Change& change) {
  if (sound_on()) audio->ChooseBall->play();
  Ball* top = game->ball_view(change.ball);
  game->Ballchoise = top;
  sync();
  if (top) {
    stop_movement(*top);
    if (Spaw) TweenManager::main().move(top->node(), Spaw->position(), 0.1f);
  }
  game->Columnchoise = this;
  show_check(change.check);
}

void Column::put_back(const Board::Change& change) {
  if (sound_on()) audio->Datbong->play();
  sync();
  if (Ball* ball = game->ball_view(change.ball)) {
    // The ball has to be a child of this tube before the tween, since moved_slot() is local to the
    // tube.
    ball->node().set_parent(&node(), true);
    stop_movement(*ball);
    TweenManager::main().local_move(ball->node(), moved_slot(balls.size()), 0.25f).ease(Ease::kOutBounce);
  }
  game->Ballchoise = nullptr;
  show_check(change.check);
}

void Column::drop(const Board::Change& change) {
  if (sound_on()) audio->Datbong->play();
  sync();
  game->Ballchoise = nullptr;
  Ball* ball = game->ball_view(change.ball);
  if (!ball) return;
  ball->node().set_parent(&node(), true);
  ball->IDcolumn = ID;
  // Fixed now rather than on landing, because another tap could change the count while the ball is
  // in the air.
  const glm::vec3 slot = moved_slot(balls.size());
  const glm::vec3 hover = Spaw ? Spaw->position() : node().transform().position();
  // The ball or the tube may be gone when the jump ends, so both are looked up again then.
  Ref<Column> self(this);
  Node::Id ball_id = ball->node().id();
  stop_movement(*ball);
  // The tube is checked when the ball lands; the board has recorded the move already.
  TweenManager::main().jump(ball->node(), hover, 0.2f, 1, 0.2f).on_complete([self, ball_id, slot] {
    Node* n = Node::resolve(ball_id);
    Column* tube = self.get();
    if (!n || !tube) return;
    TweenManager::main().local_move(*n, slot, 0.25f).ease(Ease::kOutBounce);
    tube->CheckSame();
  });
}

void Column::refuse(const Board::Change& change) {
  if (sound_on()) audio->Datbong->play();
  // The vibration switch, read as the sound switch is: 0 (or no key) is on.
  if (Preferences::main().get_int("Vibrate", 0) == 0) Vibrator::main().vibrate();
  // The refused ball returns to its source tube, so its slot and check come from there and not
  // from the tapped tube.
  Column* source = game->column(change.to);
  Ball* ball = game->ball_view(change.ball);
  if (source) {
    source->sync();
    source->show_check(change.check);
    if (ball) {
      stop_movement(*ball);
      TweenManager::main().local_move(ball->node(), source->moved_slot(source->balls.size()), 0.25f)
          .ease(Ease::kInOutBounce);
    }
  }
  game->Ballchoise = nullptr;
}

void Column::CheckSame() {
  show_check(game->board.check(ID));
}

void Column::take_check(const Board::Check& check) {
  // A check that was not carried out leaves the earlier flag standing.
  if (check.checked) done_ = check.done;
}

void Column::show_check(const Board::Check& check) {
  if (!check.checked) return;
  take_check(check);
  if (check.win_check) game->CheckWin();
  if (check.complete) {
    if (ParticleEffect* effect = node().find_in_children<ParticleEffect>()) effect->play();
    if (audio->_OnMusic()) audio->Phao->play();
  }
}

}  // namespace gt
