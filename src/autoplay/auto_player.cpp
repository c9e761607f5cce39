#include "autoplay/auto_player.h"

#include "board/column.h"
#include "board/game_controll.h"
#include "platform/app/app.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/rect.h"
#include "scenes/gameplay_scene.h"
#include "scenes/wiring.h"

namespace gt {

void AutoPlayer::plan() {
  moves_.clear();
  next_ = 0;
  std::vector<TubeState> tubes;
  for (const Board::Tube& tube : game->board.tubes()) {
    TubeState t;
    t.id = tube.id;
    for (const Board::Ball& b : tube.balls()) t.balls.push_back(b.colour);
    tubes.push_back(std::move(t));
  }
  if (tubes.empty()) return;
  SolveResult result = solve(tubes);
  if (!result.solved) {
    log_warning("autoplay: no solution from this board ({})", result.error.empty() ? "searched" : result.error);
    return;
  }
  moves_ = std::move(result.moves);
}

void AutoPlayer::tap_node(Node& target) {
  Camera* camera = Camera::main();
  if (!camera) return;
  glm::vec2 p;
  if (Column* tube = target.get<Column>()) {
    glm::vec3 s = camera->world_to_screen_point(tube->center(), Screen::size());
    p = {s.x, s.y};
  } else {
    ScreenRect r = Rect::screen_rect_of(target);
    p = (r.min + r.max) * 0.5f;
  }
  Input::main().inject_press(p.x, p.y);
  Input::main().inject_release(p.x, p.y);
}

void AutoPlayer::tap_tube(int id) {
  if (Column* c = game->column(id)) tap_node(c->node());
}

void AutoPlayer::on_frame() {
  wait_ -= Time::unscaled_delta_time();
  if (wait_ > 0.f) return;

  if (!game->_playing) {
    // The rating prompt pauses play on every tenth level: a player would answer "later".
    if (Node* rate = scene().find("RatePanel"); rate && rate->active_in_hierarchy()) {
      if (Node* later = rate->find_descendant("LateBTN")) tap_node(*later);
      wait_ = 0.5f;
      return;
    }
    // Won: tap the restart control like a player, which builds the next stored level.
    if (was_playing_) {
      was_playing_ = false;
      ++wins_;
      wait_ = win_pause;
      return;
    }
    // The victory panel covers the board: once it has played, claim the gold and go on.
    if (Node* panel = scene().find("Victorypanel"); panel && panel->active_in_hierarchy()) {
      Node* next = panel->find_descendant("NextLevelBTN");
      Node* claim = panel->find_descendant("ClaimpThemeOrGold");
      auto ready = [](Node* n) {
        Button* b = n ? n->get<Button>() : nullptr;
        return b && b->interactable() && n->active_in_hierarchy();
      };
      if (ready(next)) tap_node(ready(claim) ? *claim : *next);
      wait_ = 0.5f;
      return;
    }
    if (Node* reset = scene().find("ResetBTN"); reset && reset->active_in_hierarchy()) tap_node(*reset);
    wait_ = 1.f;
    return;
  }
  if (!was_playing_) {
    was_playing_ = true;
    moves_.clear();
    next_ = 0;
  }
  if (second_tap_) {
    tap_tube(moves_[next_].to_id);
    second_tap_ = false;
    ++next_;
    wait_ = move_gap;
    return;
  }
  // A ball someone else lifted goes back first; then the plan goes on, or is made anew.
  if (const auto& lifted = game->board.lifted()) {
    tap_tube(lifted->from);
    wait_ = move_gap;
    moves_.clear();
    return;
  }
  if (next_ >= moves_.size()) {
    plan();
    if (moves_.empty()) {
      wait_ = 2.f;
      return;
    }
  }
  tap_tube(moves_[next_].from_id);
  second_tap_ = true;
  wait_ = tap_gap;
}

void enable_autoplay(GameSetup& setup) {
  auto scenes = setup.register_scenes;
  setup.register_scenes = [scenes](SceneManager& manager) {
    if (scenes) scenes(manager);
    // The autoplayer joins the game scene after everything else in it.
    manager.extend_build(kGamePlayScene, [](Scene& scene) {
      scene.create_node("AutoPlayer").add<AutoPlayer>().game = &required<GameControll>(scene, "GameControll");
    });
  };
}

}  // namespace gt
