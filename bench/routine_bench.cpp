// Resuming many waiting routines: each frame every routine's wait ends and it waits again.

#include <benchmark/benchmark.h>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/routine/routine_scheduler.h"
#include "support/alloc_counter.h"

namespace gt {
namespace {

class Host : public Behaviour {};

// Never returns; it counts through a reference, so the caller's counter must outlive every
// resumption.
Routine every_frame(long& ticks) {
  for (;;) {
    ++ticks;
    co_await next_frame();
  }
}

Routine short_waits(long& ticks) {
  for (;;) {
    ++ticks;
    co_await wait_seconds(0.f);
  }
}

// The routine is a template argument, so both kinds of wait run through the same measuring code.
template <Routine (*Body)(long&)>
void BM_ResumeWaitingRoutines(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(0));
  Time::reset();
  RoutineScheduler& scheduler = RoutineScheduler::main();
  // The scheduler is reached through a static accessor and shared by both benchmarks, so each run
  // starts by emptying it.
  scheduler.clear();
  scheduler.reserve(static_cast<std::size_t>(count));
  Scene scene("bench");
  Host& host = scene.create_node("host").add<Host>();
  long ticks = 0;
  for (int i = 0; i < count; ++i) host.start_routine(Body(ticks));
  Time::begin_frame(1.f / 60.f);
  scheduler.run_due();  // warm
  const std::size_t before = bench::allocations();
  const long ticks_before = ticks;
  for (auto _ : state) {
    Time::begin_frame(1.f / 60.f);
    scheduler.run_due();
  }
  const auto allocations = static_cast<double>(bench::allocations() - before);
  const double resumed = static_cast<double>(ticks - ticks_before);
  // A rate inverted is time per resumption, in seconds: 10000 resumptions in 1 ms give 1e-7, or
  // 100 ns.
  state.counters["ns_per_routine"] =
      benchmark::Counter(resumed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Equals the routine count when each one resumes exactly once a frame.
  state.counters["resumed_per_frame"] = benchmark::Counter(resumed, benchmark::Counter::kAvgIterations);
  state.counters["allocations"] = allocations;
  // The routines refer to the local ticks, so none may be resumed once this function returns.
  scheduler.clear();
}
BENCHMARK(BM_ResumeWaitingRoutines<every_frame>)->Name("BM_ResumeNextFrame")->Arg(10000);
BENCHMARK(BM_ResumeWaitingRoutines<short_waits>)->Name("BM_ResumeTimedWait")->Arg(10000);

}  // namespace
}  // namespace gt

BENCHMARK_MAIN();
