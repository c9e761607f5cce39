// The level map on the shipped 2000 levels, headless: its first opening (which makes every
// chapter's cells), a later opening (which reads each won level's stars again), and a frame of
// play with the map open against one with it closed.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "board/game_controll.h"
#include "panels/level_map.h"
#include "platform/app/app.h"
#include "platform/log/log.h"
#include "platform/prefs/preferences.h"
#include "scenes/game_options.h"
#include "scenes/game_setup.h"

namespace gt {
namespace {

struct Game {
  std::filesystem::path data;
  std::unique_ptr<App> app;

  explicit Game(int level) {
    static int runs = 0;
    data = std::filesystem::temp_directory_path() / ("gt-level-map-bench-" + std::to_string(++runs));
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    AppOptions options;
    options.headless = true;
    options.data_dir = data.string();
    options.assets_dir = GT_ASSETS_DIR;
    options.seed = 3;
    Log::init({LogLevel::Warning, true, false});
    app = std::make_unique<App>(options, make_game_setup(at_level(level)));
    app->start();
    app->step(App::kFixedStep);
    // Every level before the one reached won, with a star count.
    for (int n = 1; n < level; ++n) Preferences::main().set_int("stars_" + std::to_string(n), 1 + n % 3);
  }
  ~Game() {
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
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
