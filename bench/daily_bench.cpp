// Time to deal and prove the daily puzzle on one core, at every size a chapter can ask for,
// over a year of dates: the slowest date is what a player can wait for.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "rules/daily_deal.h"

namespace gt {
namespace {

void daily_year(benchmark::State& state) {
  const DailySize size{static_cast<int32_t>(state.range(0)), 2};
  const int64_t first = day_number({2026, 1, 1});
  double slowest = 0.0;
  double total = 0.0;
  int32_t rejected = 0;
  int32_t smaller = 0;
  int32_t days = 0;
  for (auto _ : state) {
    slowest = total = 0.0;
    rejected = smaller = days = 0;
    for (int64_t d = first; d < first + 365; ++d) {
      const auto start = std::chrono::steady_clock::now();
      const DailyPuzzle p = make_daily_puzzle(date_of_day(d), size);
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      benchmark::DoNotOptimize(p.solution.data());
      slowest = std::max(slowest, s);
      total += s;
      rejected += p.rejected;
      if (!(p.size == size)) ++smaller;
      ++days;
    }
  }
  state.counters["slowest_ms"] = slowest * 1e3;
  state.counters["mean_ms"] = total / days * 1e3;
  state.counters["rejected_deals"] = rejected;
  state.counters["dealt_smaller"] = smaller;
}
BENCHMARK(daily_year)->DenseRange(3, 12, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace gt

BENCHMARK_MAIN();
