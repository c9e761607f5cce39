// Speed of the tween manager: advancing many running tweens, and starting many.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tweens.h"

namespace gt {
namespace {

constexpr float kFrame = 1.f / 60.f;

// Call it after the timing loop, when iterations() holds the full count. The rate flag divides by
// the elapsed time and the invert flag turns that into seconds per tween: 100 iterations of 10000
// tweens in 1 s give 1 microsecond.
void per_tween_counter(benchmark::State& state, std::size_t tweens) {
  state.counters["per_tween"] = benchmark::Counter(
      static_cast<double>(state.iterations() * tweens),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Float tweens through a setter, the common case (counters, colours, alphas).
void BM_AdvanceFloatTweens(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  TweenManager& tweens = TweenManager::main();
  tweens.clear();
  // Room is made before the loop, so that growing the pool is not timed.
  tweens.reserve(count);
  // Sized once and never grown: each setter keeps a pointer to its element, which a reallocation
  // would leave dangling.
  std::vector<float> values(count, 0.f);
  // Durations run from 0.5 to 0.599 s, so the tweens do not all turn round on the same frame.
  // Endless loops keep the load the same however many iterations run.
  for (std::size_t i = 0; i < count; ++i)
    Tweens::value(0.f, 1.f, 0.5f + 0.001f * static_cast<float>(i % 100),
                  [v = &values[i]](float x) { *v = x; })
        .loops(kEndless, LoopType::kYoyo)
        .ease(static_cast<Ease>(i % kEaseCount));
  for (auto _ : state) {
    Time::begin_frame(kFrame);
    tweens.update();
    benchmark::DoNotOptimize(values.data());
  }
  per_tween_counter(state, count);
  // The manager outlives this function but `values` does not, so the tweens that write to it go
  // first.
  tweens.clear();
}
BENCHMARK(BM_AdvanceFloatTweens)->Arg(10000);

// Node tweens of the local position, bound to live nodes.
void BM_AdvanceLocalMoveTweens(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  TweenManager& tweens = TweenManager::main();
  tweens.clear();
  tweens.reserve(count);
  auto scene = std::make_unique<Scene>("bench");
  for (std::size_t i = 0; i < count; ++i) {
    Node& n = scene->create_node("n");
    Tweens::local_move(n, {1.f, 2.f, 3.f}, 1.f).loops(kEndless, LoopType::kYoyo);
  }
  for (auto _ : state) {
    Time::begin_frame(kFrame);
    tweens.update();
  }
  per_tween_counter(state, count);
  // Cleared while `scene` still owns the nodes that the tweens move.
  tweens.clear();
}
BENCHMARK(BM_AdvanceLocalMoveTweens)->Arg(10000);

// Starting tweens into a warm pool; each iteration starts `count` tweens.
void BM_StartFloatTweens(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  TweenManager& tweens = TweenManager::main();
  tweens.clear();
  tweens.reserve(count);
  float sink = 0.f;
  for (auto _ : state) {
    for (std::size_t i = 0; i < count; ++i)
      Tweens::value(0.f, 1.f, 0.25f, [&sink](float x) { sink = x; }).ease(Ease::kOutBounce);
    // Clearing is left out of the time, and it keeps the next round within the reserved count.
    state.PauseTiming();
    tweens.clear();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(sink);
  per_tween_counter(state, count);
}
BENCHMARK(BM_StartFloatTweens)->Arg(64000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gt

BENCHMARK_MAIN();
