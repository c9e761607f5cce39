// Heap allocations on frames of play: a steady frame of a small scene, and starting a tween or
// a routine once the pools are warm (allocations counted by bench/support).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "support/alloc_counter.h"
#include "platform/core/time.h"
#include "platform/routine/routine.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"


namespace gt {
namespace {

// Counts heap allocations over 2000 simulated frames; the time taken is secondary. Both benchmarks
// build the same scene, run 240 frames to warm it up, read the allocation counter, run the
// measured loop and take the difference. One runs frames that start nothing new, the other starts
// a tween and a routine before each frame. The tween manager and the routine scheduler are shared
// between them, so each benchmark clears both when it ends.
constexpr float kFrame = 1.f / 60.f;

class Waiter : public Behaviour {
 public:
  int wakes = 0;

 protected:
  void on_start() override { start_routine(wait_loop()); }

 private:
  // Never returns: each pass sleeps for about three frames of 1/60 s, counts a wake, then yields
  // for one more frame, so both kinds of wait keep recurring during the measured frames.
  Routine wait_loop() {
    for (;;) {
      co_await wait_seconds(0.05f);
      ++wakes;
      co_await next_frame();
    }
  }
};

class Starter : public Behaviour {
 public:
  void start_one() { start_routine(one_frame()); }

 private:
  Routine one_frame() { co_await next_frame(); }
};

// The clock moves first so that the steps after it work with the new frame's time; destruction
// comes last, once behaviours, routines and tweens have had their turn.
void run_frame(Scene& scene) {
  Time::begin_frame(kFrame);
  scene.run_start();
  scene.run_frame();
  RoutineScheduler::main().run_due();
  TweenManager::main().update();
  RoutineScheduler::main().run_end_of_frame();
  scene.run_destroyed();
}

// 200 nodes, 200 endless tweens, 50 behaviours with waiting routines.
std::unique_ptr<Scene> build_scene() {
  auto scene = std::make_unique<Scene>("frame");
  for (int i = 0; i < 200; ++i) {
    Node& n = scene->create_node("node" + std::to_string(i));
    // Durations run from 0.5 s to 0.99 s, so the tweens turn round on different frames; the 240
    // warm-up frames last 4 s, enough for each to reverse several times.
    Tweens::local_move_y(n, 1.f, 0.5f + 0.01f * static_cast<float>(i % 50))
        .loops(kEndless, LoopType::kYoyo);
    if (i < 50) n.add<Waiter>();
  }
  scene->flush_created();
  return scene;
}

void BM_SteadyFrameAllocations(benchmark::State& state) {
  TweenManager::main().clear();
  auto scene = build_scene();
  for (int i = 0; i < 240; ++i) run_frame(*scene);  // warm-up: every routine has woken
  const std::size_t before = gt::bench::allocations();
  std::size_t frames = 0;
  for (auto _ : state) {
    run_frame(*scene);
    ++frames;
  }
  // Taken before the counters are stored, because filling the counter map allocates too.
  const std::size_t counted = gt::bench::allocations() - before;
  state.counters["allocs_per_frame"] =
      static_cast<double>(counted) / static_cast<double>(frames ? frames : 1);
  state.counters["allocs_total"] = static_cast<double>(counted);
  state.counters["live_tweens"] = static_cast<double>(TweenManager::main().live_count());
  state.counters["routines"] = static_cast<double>(RoutineScheduler::main().running_count());
  scene.reset();
  RoutineScheduler::main().clear();
  TweenManager::main().clear();
}
BENCHMARK(BM_SteadyFrameAllocations)->Iterations(2000);

void BM_StartTweenAndRoutineAllocations(benchmark::State& state) {
  TweenManager::main().clear();
  auto scene = build_scene();
  Node& host = scene->create_node("host");
  Starter& starter = host.add<Starter>();
  scene->flush_created();
  float sink = 0.f;
  auto start_both = [&] {
    Tweens::value(0.f, 1.f, 0.05f, [&sink](float v) { sink = v; })
        .ease(Ease::kOutBounce)
        .on_complete([&sink] { sink += 1.f; });
    starter.start_one();
  };
  for (int i = 0; i < 240; ++i) {  // warm-up fills the pools
    start_both();
    run_frame(*scene);
  }
  const std::size_t before = gt::bench::allocations();
  std::size_t starts = 0;
  for (auto _ : state) {
    start_both();
    run_frame(*scene);
    ++starts;
  }
  const std::size_t counted = gt::bench::allocations() - before;
  benchmark::DoNotOptimize(sink);
  state.counters["allocs_per_start"] =
      static_cast<double>(counted) / static_cast<double>(starts ? starts : 1);
  state.counters["allocs_total"] = static_cast<double>(counted);
  scene.reset();
  RoutineScheduler::main().clear();
  // The tween callbacks hold a reference to the local sink, so none may stay in the manager after
  // this function returns.
  TweenManager::main().clear();
}
BENCHMARK(BM_StartTweenAndRoutineAllocations)->Iterations(2000);

}  // namespace
}  // namespace gt

BENCHMARK_MAIN();
