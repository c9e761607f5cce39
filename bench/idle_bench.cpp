// CPU time of the real window loop while nothing moves on screen: the largest board of the
// shipped set, 540 x 960, Mesa's software renderer. Run it under xvfb-run: with a display it
// uses X11, whose event wait sleeps in the kernel; without one it falls back to SDL's offscreen
// driver, whose event wait polls every millisecond and so costs about 0.02 of a core itself.
// Drawing on demand sleeps through the stillness; "every frame" draws each frame at 60 Hz, as
// the loop did before, for comparison. Whole-process CPU (the renderer's threads included),
// averaged over 10 s after 2 s of settling, reported as cores busy.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>

#include "platform/app/window/frame_loop.h"
#include "support/window_game.h"

namespace gt {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kSettle = 2.0;
constexpr double kMeasure = 10.0;

double cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return s(u.ru_utime) + s(u.ru_stime);
}

void run_still(benchmark::State& state, bool on_demand) {
  bench::window_drivers(true);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "gt-idle-bench";
  std::filesystem::remove_all(data);
  std::optional<bench::WindowGame> game;
  game.emplace(bench::window_options({540, 960}, data), 1900);
  std::unique_ptr<GameWindow>& window = game->window;
  if (!window) return state.SkipWithError("no GLES 3 window");
  FrameLoop loop(*window);
  window->set_draw_on_demand(on_demand);
  long turns = 0;
  auto turn_until = [&](Clock::time_point end) {
    while (Clock::now() < end) {
      ++turns;
      const auto began = Clock::now();
      loop.run_once();
      // Without drawing on demand the display's vsync paced the loop; the offscreen driver
      // has none, so a 60 Hz pace stands in for it.
      if (!on_demand) std::this_thread::sleep_until(began + std::chrono::microseconds(16667));
    }
  };
  for (auto _ : state) {
    turn_until(Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kSettle)));
    const std::uint64_t drawn = window->frames_drawn();
    turns = 0;
    const double cpu0 = cpu_seconds();
    const auto t0 = Clock::now();
    turn_until(t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kMeasure)));
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = cpu_seconds() - cpu0;
    state.SetIterationTime(wall);
    state.counters["cpu_cores"] = cpu / wall;
    state.counters["frames_drawn"] = static_cast<double>(window->frames_drawn() - drawn);
    state.counters["wakes_per_s"] = static_cast<double>(turns) / wall;
  }
  game.reset();
  std::filesystem::remove_all(data);
}

void BM_StillBoardOnDemand(benchmark::State& state) { run_still(state, true); }
void BM_StillBoardEveryFrame(benchmark::State& state) { run_still(state, false); }
BENCHMARK(BM_StillBoardOnDemand)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();
BENCHMARK(BM_StillBoardEveryFrame)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();

}  // namespace
}  // namespace gt

BENCHMARK_MAIN();
