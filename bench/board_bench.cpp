// The board on the largest shipped level: building it, a frame with a tube's balls in flight,
// and the heap allocations of a whole level of play through taps.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <memory>

#include "board/ball.h"
#include "board/column.h"
#include "board/game_controll.h"
#include "levels/level_library.h"
#include "board/return_ball_controll.h"
#include "platform/analytics/analytics_service.h"
#include "platform/app/app.h"
#include "platform/assets/asset_loader.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/button.h"
#include "scenes/game_setup.h"
#include "rules/solver.h"
#include "support/alloc_counter.h"
#include "harness/headless_game.h"

namespace gt {
namespace {

using Game = harness::MeasuredGame;
using harness::largest_level;

void BM_CreateLevelLargest(benchmark::State& state) {
  Game g(largest_level());
  for (auto _ : state) g.game().Runlevel();
  state.counters["tubes"] = static_cast<double>(g.game().columnList.size());
}
BENCHMARK(BM_CreateLevelLargest)->Unit(benchmark::kMicrosecond);

void BM_FrameWithATubeInFlight(benchmark::State& state) {
  Game g(largest_level());
  Column* t = g.tube(1);
  // Every ball of tube 1 bobs without end, as if all of them were flying at once.
  for (Ball* b : t->balls)
    TweenManager::main().jump(b->node(), t->Spaw->position(), 0.2f, 1, 0.2f).loops(-1, LoopType::kYoyo);
  g.frames(5);
  for (auto _ : state) g.app->step(App::kFixedStep);
  state.counters["balls_in_flight"] = static_cast<double>(t->balls.size());
}
BENCHMARK(BM_FrameWithATubeInFlight)->Unit(benchmark::kMicrosecond);

// One whole level of play after the first build: lifts, put-backs, refusals, drops, five
// undos, the win and the build of the next level. Counts allocations on those frames only.
void BM_LevelOfPlayAllocations(benchmark::State& state) {
  // Argument 0: the largest level (no level event past 500); otherwise that level number.
  const int level = state.range(0) == 0 ? largest_level() : static_cast<int>(state.range(0));
  std::size_t allocations = 0, main_allocations = 0, frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Game g(level);
    std::vector<TubeState> tubes;
    for (Column* c : g.game().columnList) {
      TubeState s;
      s.id = c->ID;
      for (Ball* b : c->balls) s.balls.push_back(b->ID);
      tubes.push_back(s);
    }
    SolveResult plan = solve(tubes, SolveOptions{});
    Button& undo = *ReturnBallControll::instance->ReturnBTN;
    int refuse_from = 0, refuse_to = 0;
    for (const TubeState& a : tubes)
      for (const TubeState& b : tubes)
        if (!refuse_from && !a.balls.empty() && !b.balls.empty() && a.balls.back() != b.balls.back()) {
          refuse_from = a.id;
          refuse_to = b.id;
        }
    g.frames(2);
    state.ResumeTiming();

    const std::size_t before = bench::allocations();
    const std::size_t main_before = bench::main_thread_allocations();
    const std::uint64_t frame_before = Time::frame_count();
    // A put-back and a refusal first.
    g.tap_tube(1);
    g.tap_tube(1);
    g.frames(20);
    g.tap_tube(refuse_from);
    g.tap_tube(refuse_to);  // refused: the ball goes home and the tapped tube's top is lifted
    g.tap_tube(refuse_to);  // put back
    g.frames(20);
    // Five moves, each taken back.
    for (int i = 0; i < 5 && i < static_cast<int>(plan.moves.size()); ++i) {
      g.tap_tube(plan.moves[i].from_id);
      g.tap_tube(plan.moves[i].to_id);
      g.frames(20);
      undo.click();
      g.frames(30);
    }
    for (const Move& m : plan.moves) {
      g.tap_tube(m.from_id);
      g.tap_tube(m.to_id);
      g.frames(16);
    }
    g.frames(30);
    g.game().NextLevel();  // the next-level control builds the next stored level
    g.frames(10);
    allocations += bench::allocations() - before;
    main_allocations += bench::main_thread_allocations() - main_before;
    frames += Time::frame_count() - frame_before;
    state.PauseTiming();
    if (Preferences::main().get_int("jsud", 0) != level + 1 || !g.game()._playing) {
      state.SkipWithError("the level was not won and rebuilt");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["allocations_per_level"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  // The frames' own share; the rest is the solver's, on its worker, after each move.
  state.counters["main_thread_allocations_per_level"] = benchmark::Counter(static_cast<double>(main_allocations), benchmark::Counter::kAvgIterations);
  state.counters["frames_per_level"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelOfPlayAllocations)->Arg(0)->Arg(300)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gt

BENCHMARK_MAIN();
