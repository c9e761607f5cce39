// The rubber effect on the largest shipped level: a frame with every ball awake (the springs
// alone, and a whole headless frame), with heap allocations counted; and the draw calls of the
// board with every ball asleep against all awake. Aim: at most 0.5 ms of logic and no
// allocation with every ball awake; asleep, all balls are one instanced draw call.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "board/ball.h"
#include "board/column.h"
#include "board/game_controll.h"
#include "levels/level_library.h"
#include "look/rubber_effect.h"
#include "platform/analytics/analytics_service.h"
#include "platform/app/app.h"
#include "platform/app/window/window.h"
#include "platform/assets/asset_loader.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "harness/headless_game.h"
#include "scenes/game_setup.h"
#include "support/alloc_counter.h"

namespace gt {
namespace {

struct Game : harness::HeadlessGame {
  std::vector<RubberEffect*> rubbers;
  std::vector<glm::vec3> rest;

  Game() {
    harness::GameStart how = harness::measured_start(harness::largest_level());
    how.stored = nullptr;
    start(how);
    until_analytics_started();
    frames(10);
    for (Column* c : game().columnList)
      for (Ball* b : c->balls) {
        rubbers.push_back(b->node().get<RubberEffect>());
        rest.push_back(b->transform().local_position());
      }
  }
  /// Every ball a little to one side and back, frame by frame: each keeps waking and swinging.
  void nudge(std::uint64_t frame) {
    const float dx = (frame % 2 == 0) ? 0.02f : -0.02f;
    for (std::size_t i = 0; i < rubbers.size(); ++i)
      rubbers[i]->transform().set_local_position(rest[i] + glm::vec3(dx, 0.f, 0.f));
  }
  std::size_t springs() const {
    std::size_t n = 0;
    for (const RubberEffect* r : rubbers) n += r->vr.size();
    return n;
  }
  bool all_asleep() const {
    return std::all_of(rubbers.begin(), rubbers.end(), [](const RubberEffect* r) { return r->sleeping; });
  }
  void settle() {
    for (std::size_t i = 0; i < rubbers.size(); ++i) rubbers[i]->transform().set_local_position(rest[i]);
    for (int i = 0; i < 600 && !all_asleep(); ++i) app->step(App::kFixedStep);
  }
};

double fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

// The springs of every ball, stepped once with every ball moved: the effect's own logic.
void BM_RubberStepAllAwake(benchmark::State& state) {
  Game g;
  std::uint64_t frame = 0;
  for (int i = 0; i < 4; ++i) {  // warm: every working copy and spring in use
    g.nudge(++frame);
    for (RubberEffect* r : g.rubbers) r->step();
  }
  const std::size_t before = bench::allocations();
  for (auto _ : state) {
    g.nudge(++frame);
    for (RubberEffect* r : g.rubbers) r->step();
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(bench::allocations() - before) / static_cast<double>(state.iterations()));
  state.counters["balls"] = static_cast<double>(g.rubbers.size());
  state.counters["springs"] = static_cast<double>(g.springs());
}
BENCHMARK(BM_RubberStepAllAwake)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

// A whole headless frame of the game (input, behaviours, routines, tweens) with every ball awake.
void BM_GameFrameAllBallsAwake(benchmark::State& state) {
  Game g;
  std::uint64_t frame = 0;
  for (int i = 0; i < 4; ++i) {
    g.nudge(++frame);
    g.app->step(App::kFixedStep);
  }
  const std::size_t before = bench::allocations();
  for (auto _ : state) {
    g.nudge(++frame);
    g.app->step(App::kFixedStep);
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(bench::allocations() - before) / static_cast<double>(state.iterations()));
  int awake = 0;
  for (const RubberEffect* r : g.rubbers) awake += !r->sleeping;
  state.counters["awake_balls"] = awake;
}
BENCHMARK(BM_GameFrameAllBallsAwake)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", fastest);

// Draw calls of the board frame: with every ball asleep the balls share one instanced call;
// awake, each ball draws its own working mesh.
void BM_BoardDrawCalls(benchmark::State& state) {
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::unique_ptr<Window> window =
      Window::open({.title = "rubber bench", .size = {1080, 1920}, .hidden = true, .resizable = false, .vsync = false});
  GlRenderer renderer;
  if (!window || !renderer.init()) {
    state.SkipWithError("no GLES 3 context");
    return;
  }
  Game g;
  Screen::set_size(window->drawable_size());
  const bool awake = state.range(0) != 0;
  std::uint64_t frame = 0;
  if (!awake) g.settle();
  for (auto _ : state) {
    if (awake) {
      g.nudge(++frame);
      g.app->step(App::kFixedStep);
    }
    renderer.render(g.app->scenes(), window->drawable_size());
    window->swap();
  }
  state.counters["draw_calls"] = renderer.stats().draw_calls;
  state.counters["balls"] = static_cast<double>(g.rubbers.size());
  int sleeping = 0;
  for (const RubberEffect* r : g.rubbers) sleeping += r->sleeping;
  state.counters["sleeping_balls"] = sleeping;
}
// Arg 0: every ball asleep; 1: every ball awake.
BENCHMARK(BM_BoardDrawCalls)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1)->Iterations(20);

}  // namespace
}  // namespace gt

BENCHMARK_MAIN();
