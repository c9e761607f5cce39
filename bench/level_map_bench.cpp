// The level map on the shipped 2000 levels, headless: its first opening (which makes every
// chapter's cells), a later opening (which reads each won level's stars again), and a frame of
// play with the map open against one with it closed.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "panels/level_map.h"
#include "platform/prefs/preferences.h"
#include "harness/headless_game.h"

namespace gt {
namespace {

// Every level before the one reached won, with a star count.
struct Game : harness::HeadlessGame {
  explicit Game(int level) {
    harness::GameStart how = harness::measured_start(level);
    how.stored = [level, rated = how.stored](Preferences& store) {
      rated(store);
      for (int n = 1; n < level; ++n) store.set_int("stars_" + std::to_string(n), 1 + n % 3);
    };
    start(how);
    frames(1);
  }
  LevelMap& map() { return *LevelMap::instance; }
};

void BM_FirstOpening(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto game = std::make_unique<Game>(1000);
    state.ResumeTiming();
    game->map().Active(true);
    benchmark::DoNotOptimize(game->map().cells.size());
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstOpening)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LaterOpening(benchmark::State& state) {
  Game game(1000);
  game.map().Active(true);
  game.map().Active(false);
  for (auto _ : state) {
    game.map().Active(true);
    game.map().Active(false);
  }
}
BENCHMARK(BM_LaterOpening)->Unit(benchmark::kMillisecond);

void BM_Frame(benchmark::State& state) {
  Game game(1000);
  if (state.range(0) != 0) game.map().Active(true);
  for (auto _ : state) game.app->step(App::kFixedStep);
  state.SetLabel(state.range(0) != 0 ? "map open" : "map closed");
}
BENCHMARK(BM_Frame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gt

BENCHMARK_MAIN();
