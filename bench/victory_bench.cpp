// What follows a win: the heap allocations of a whole win after the scene's first level (the
// showing sequence, the claim, the coin fly, the count-up and the next level's build), and the
// cost of a frame with ten coins in flight against the same frame without them.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "board/column.h"
#include "board/ball.h"
#include "board/game_controll.h"
#include "economy/ui_effect.h"
#include "panels/victorypanel.h"
#include "look/jump_object.h"
#include "platform/analytics/analytics_service.h"
#include "platform/app/app.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "harness/headless_game.h"
#include "scenes/game_setup.h"
#include "rules/solver.h"
#include "support/alloc_counter.h"

namespace gt {
namespace {

// The board of level 1 (the rating prompt is not due before level 10).
struct Game : harness::HeadlessGame {
  Game() {
    harness::GameStart how = harness::measured_start(1);
    how.stored = nullptr;
    start(how);
    frames(1);
    until_analytics_started();
  }
  void tap(int id) { tap_tube(id); }
  std::vector<Move> plan() {
    std::vector<TubeState> tubes;
    for (Column* c : game().columnList) {
      TubeState s;
      s.id = c->ID;
      for (Ball* b : c->balls) s.balls.push_back(b->ID);
      tubes.push_back(s);
    }
    return solve(tubes, SolveOptions{}).moves;
  }
  /// The moves of the level on the board, the whole sequence, the claim and its gold, and
  /// the next level's build.
  void win(const std::vector<Move>& moves) {
    for (const Move& m : moves) {
      tap(m.from_id);
      tap(m.to_id);
      frames(16);
    }
    wait(4.2f);
    Victorypanel::instance->ClaimBTN->click();
    wait(4.5f);
    Victorypanel::instance->NextLevelBTN->click();
    frames(40);
  }
};

void BM_WholeWinAllocations(benchmark::State& state) {
  std::size_t allocations = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Game g;
    g.win(g.plan());  // the scene's first level warms every pool
    const std::vector<Move> moves = g.plan();
    const int level = Preferences::main().get_int("jsud", 0);
    state.ResumeTiming();
    const std::size_t before = bench::allocations();
    g.win(moves);
    allocations += bench::allocations() - before;
    state.PauseTiming();
    if (Preferences::main().get_int("jsud", 0) != level + 1 || !g.game()._playing ||
        Preferences::main().get_float("jdkr", 0.f) < 300.f)
      state.SkipWithError("the level was not won, paid and rebuilt");
    state.ResumeTiming();
  }
  state.counters["allocations_per_win"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WholeWinAllocations)->Iterations(3)->Unit(benchmark::kMillisecond);

int coins_in_flight(Scene& scene) {
  int n = 0;
  Node& layer = *scene.find("coinParent");
  for (std::size_t i = 0; i < layer.child_count(); ++i)
    if (JumpObject* j = layer.child(i).get<JumpObject>(); j && j->jumping()) ++n;
  return n;
}

// The coin fly's part of a frame: its routines and tweens, with every coin jumping.
void BM_CoinFlyFrameTenCoins(benchmark::State& state) {
  Game g;
  Scene& scene = *g.app->scenes().active();
  const bool with_coins = state.range(0) != 0;
  auto launch = [&] {
    if (with_coins) UIEffect::instance->FlyCoins();
    g.wait(0.85f);  // scattered, and the last coin's jump begun (0.02 s waits are two frames)
  };
  launch();
  std::size_t frames = 0, in_flight = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (with_coins && coins_in_flight(scene) < UIEffect::kCoins) {
      g.wait(1.5f);
      launch();
    }
    in_flight += static_cast<std::size_t>(coins_in_flight(scene));
    ++frames;
    state.ResumeTiming();
    Time::begin_frame(App::kFixedStep);
    RoutineScheduler::main().run_due();
    TweenManager::main().update();
    state.PauseTiming();
    RoutineScheduler::main().run_end_of_frame();
    state.ResumeTiming();
  }
  state.counters["coins_in_flight"] = static_cast<double>(in_flight) / static_cast<double>(frames ? frames : 1);
}
BENCHMARK(BM_CoinFlyFrameTenCoins)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gt

BENCHMARK_MAIN();
