#include "board/column.h"

#include "board/ball.h"
#include "board/game_controll.h"
#include "board/return_ball_controll.h"
#include "platform/audio/audio_source.h"
#include "platform/prefs/preferences.h"
#include "platform/render/particle_effect.h"
#include "platform/tween/tween_manager.h"
#include "shell/audio.h"

namespace gt {

void Column::on_create() {
  balls.clear();
  balls.reserve(8);
}

glm::vec3 Column::center() const {
  // Halfway between the slot reference and the hover point.
  glm::vec3 low = RebornPos ? RebornPos->position() : transform().position();
  glm::vec3 high = Spaw ? Spaw->position() : low;
  return (low + high) * 0.5f;
}

glm::vec3 Column::moved_slot(std::size_t count) const {
  glm::vec3 ref = RebornPos ? RebornPos->local_position() : glm::vec3(0.f);
  return {0.f, ref.y + 0.27f * static_cast<float>(count) - 0.45f, ref.z};
}

glm::vec3 Column::built_slot(std::size_t index) const {
  glm::vec3 ref = RebornPos ? RebornPos->local_position() : glm::vec3(0.f);
  return {0.f, ref.y - 0.2f + 0.27f * static_cast<float>(index), ref.z};
}

void Column::stop_movement(Ball& ball) { TweenManager::main().kill_tweens_of(ball.node()); }

bool Column::sound_on() const { return Preferences::main().get_int("Sound", 0) == 0; }

void Column::Choise() {
  if (GameControll::instance && GameControll::instance->_playing) Choiseball();
}

void Column::Choiseball() {
  GameControll* game = GameControll::instance;
  if (!game) return;
  Ball* lifted = game->Ballchoise;
  if (!lifted) {
    if (!balls.empty()) lift();
    return;
  }
  if (lifted->IDcolumn == ID) {
    put_back(*lifted);
    return;
  }
  const bool room = static_cast<int32_t>(balls.size()) < game->Maxball;
  if (room && (balls.empty() || balls.back()->ID == lifted->ID)) {
    drop(*lifted);
    return;
  }
  Column* source = game->Columnchoise;
  if (source) refuse(*lifted, *source);
}

void Column::lift() {
  GameControll& game = *GameControll::instance;
  if (sound_on() && Audio::instance) Audio::instance->ChooseBall->play();
  Ball* top = balls.back();
  game.Ballchoise = top;
  balls.pop_back();
  stop_movement(*top);
  if (Spaw) TweenManager::main().move(top->node(), Spaw->position(), 0.1f);
  game.Columnchoise = this;
  CheckSame();
}

void Column::put_back(Ball& ball) {
  GameControll& game = *GameControll::instance;
  if (sound_on() && Audio::instance) Audio::instance->Datbong->play();
  ball.node().set_parent(&node(), true);
  balls.push_back(&ball);
  stop_movement(ball);
  TweenManager::main().local_move(ball.node(), moved_slot(balls.size()), 0.25f).ease(Ease::kOutBounce);
  game.Ballchoise = nullptr;
  CheckSame();
}

void Column::drop(Ball& ball) {
  GameControll& game = *GameControll::instance;
  if (sound_on() && Audio::instance) Audio::instance->Datbong->play();
  balls.push_back(&ball);
  ball.node().set_parent(&node(), true);
  ball.IDcolumn = ID;
  if (ReturnBallControll::instance) ReturnBallControll::instance->AddBallHistory();
  game.Ballchoise = nullptr;
  const glm::vec3 slot = moved_slot(balls.size());
  const glm::vec3 hover = Spaw ? Spaw->position() : node().transform().position();
  Ref<Column> self(this);
  Node::Id ball_id = ball.node().id();
  stop_movement(ball);
  TweenManager::main().jump(ball.node(), hover, 0.2f, 1, 0.2f).on_complete([self, ball_id, slot] {
    Node* n = Node::resolve(ball_id);
    Column* tube = self.get();
    if (!n || !tube) return;
    TweenManager::main().local_move(*n, slot, 0.25f).ease(Ease::kOutBounce);
    tube->CheckSame();
  });
}

void Column::refuse(Ball& ball, Column& source) {
  GameControll& game = *GameControll::instance;
  if (sound_on() && Audio::instance) Audio::instance->Datbong->play();
  source.balls.push_back(&ball);
  source.CheckSame();
  stop_movement(ball);
  TweenManager::main().local_move(ball.node(), source.moved_slot(source.balls.size()), 0.25f)
      .ease(Ease::kInOutBounce);
  game.Ballchoise = nullptr;
  if (!balls.empty()) lift();
}

void Column::CheckSame() {
  GameControll* game = GameControll::instance;
  const int32_t capacity = game ? game->Maxball : 4;
  _allBallsame = true;
  if (!balls.empty()) {
    for (Ball* b : balls)
      if (b->ID != balls.front()->ID) _allBallsame = false;
    if (static_cast<int32_t>(balls.size()) != capacity) {
      _allBallsame = false;
      return;
    }
    if (!_allBallsame) return;
  }
  if (game && !game->Ballchoise) game->CheckWin();
  if (_allBallsame && static_cast<int32_t>(balls.size()) == capacity) {
    if (ParticleEffect* effect = node().find_in_children<ParticleEffect>()) effect->play();
    if (Audio::instance && Audio::instance->_OnMusic()) Audio::instance->Phao->play();
  }
}

}  // namespace gt
