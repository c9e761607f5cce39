// Start-up of the window build to the first drawn frame of the GamePlay scene (the scene
// loaded at once, skipping the loading and intro scenes): the app and its store, the window
// and both renderers (sprites drawn, font opened), the scene built with every level of the
// real asset set read, and its first frame rendered and finished. Each iteration is a fresh
// start: the level set is copied to a fresh folder each time, so its files are read as on a
// first launch (the game reads each assets folder once per process). Mesa's software renderer
// without a display (SDL's offscreen driver).

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "platform/app/app.h"
#include "platform/app/window/game_window.h"
#include "scenes/game_setup.h"

namespace gt {
namespace {

void BM_StartupToFirstFrame(benchmark::State& state) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "gt-startup-bench";
  const std::filesystem::path assets = std::filesystem::temp_directory_path() / "gt-startup-assets";
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(data);
    const std::filesystem::path fresh = assets / std::to_string(run++);
    std::filesystem::create_directories(fresh);
    std::filesystem::copy(std::string(GT_ASSETS_DIR) + "/Level", fresh / "Level",
                          std::filesystem::copy_options::recursive);
    state.ResumeTiming();
    AppOptions options;
    options.window = {540, 960};
    options.assets_dir = fresh.string();
    options.data_dir = data.string();
    options.scene = "GamePlay";
    options.level = 1802;  // the largest board
    auto app = std::make_unique<App>(options, make_game_setup());
    auto window = GameWindow::open(options);
    if (!window) {
      state.SkipWithError("no GLES 3 window");
      return;
    }
    window->attach(*app);
    app->start();
    window->frame(App::kFixedStep);
    glFinish();
    state.PauseTiming();
    window->detach();
    window.reset();
    app.reset();
    state.ResumeTiming();
  }
  std::filesystem::remove_all(data);
  std::filesystem::remove_all(assets);
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// A frame of the real game on the largest board at 1080 x 1920, against a frame that only
// clears and swaps, in the same run and the same window.
struct GameAt1080 {
  std::filesystem::path data = std::filesystem::temp_directory_path() / "gt-frame-bench";
  std::unique_ptr<App> app;
  std::unique_ptr<GameWindow> window;
  GameAt1080() {
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::remove_all(data);
    AppOptions options;
    options.window = {1080, 1920};
    options.assets_dir = GT_ASSETS_DIR;
    options.data_dir = data.string();
    options.scene = "GamePlay";
    options.level = 1802;
    app = std::make_unique<App>(options, make_game_setup());
    window = GameWindow::open(options);
    if (!window) return;
    window->attach(*app);
    app->start();
    for (int i = 0; i < 30; ++i) {
      window->frame(App::kFixedStep);
      window->present();
    }
  }
  ~GameAt1080() {
    if (window) window->detach();
    window.reset();
    app.reset();
    std::filesystem::remove_all(data);
  }
};

void BM_GameFrame1080(benchmark::State& state) {
  GameAt1080 g;
  if (!g.window) return state.SkipWithError("no GLES 3 window");
  for (auto _ : state) {
    g.window->frame(App::kFixedStep);
    g.window->present();
    glFinish();
  }
}
BENCHMARK(BM_GameFrame1080)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ClearAndSwap1080(benchmark::State& state) {
  GameAt1080 g;
  if (!g.window) return state.SkipWithError("no GLES 3 window");
  for (auto _ : state) {
    glClearColor(0.1f, 0.1f, 0.2f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    g.window->present();
    glFinish();
  }
}
BENCHMARK(BM_ClearAndSwap1080)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace gt

BENCHMARK_MAIN();
