// Speed of the level tools on the shipped set: solving every level (the `levels solve`
// settings, one core), checking the set, and generating a set of 2,000.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "level_checker.h"
#include "level_files.h"
#include "support/shipped_levels.h"
#include "level_generator.h"
#include "rules/solver.h"

namespace gt {
namespace {

// Times three level jobs: solving, checking and generating. Solving walks the loaded shipped
// levels one after another and reports counters beside the time, such as the slowest level;
// checking is given the level folder instead, and generating works from a count and a seed. An
// unsolved level or a faulty set marks the run as failed, so a broken result cannot pass for a
// fast one.
const std::vector<LevelAsset>& shipped() { return bench::shipped_levels(); }

void solve_all(benchmark::State& state, bool shortest) {
  // The slowest time is kept across passes, while positions and not_shortest restart in each one:
  // with three passes the counters show the worst solve of all three but the totals of the last.
  double slowest = 0.0;
  int slowest_level = 0;
  uint64_t positions = 0;
  int not_shortest = 0;
  for (auto _ : state) {
    positions = 0;
    not_shortest = 0;
    for (size_t i = 0; i < shipped().size(); ++i) {
      SolveOptions options;
      options.shortest = shortest;
      const SolveResult r = solve(shipped()[i], options);
      if (!r.solved) state.SkipWithError("a shipped level was not solved");
      positions += r.positions;
      // A solution not marked optimal is only counted, since with shortest off it is no failure.
      if (!r.optimal) ++not_shortest;
      if (r.seconds > slowest) {
        slowest = r.seconds;
        slowest_level = static_cast<int>(i + 1);
      }
    }
  }
  state.counters["levels"] = static_cast<double>(shipped().size());
  state.counters["slowest_s"] = slowest;
  state.counters["slowest_level"] = slowest_level;
  state.counters["positions"] = static_cast<double>(positions);
  state.counters["not_shortest"] = not_shortest;
}

void BM_SolveAllShippedShortest(benchmark::State& state) { solve_all(state, true); }
void BM_SolveAllShippedFast(benchmark::State& state) { solve_all(state, false); }
BENCHMARK(BM_SolveAllShippedShortest)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_SolveAllShippedFast)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CheckShippedSet(benchmark::State& state) {
  const std::filesystem::path dir = std::filesystem::path(GT_ASSETS_DIR) / "Level";
  CheckOptions options;
  options.threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    const CheckReport report = check_level_dir(dir, options);
    if (!report.ok()) state.SkipWithError("the shipped set has faults");
  }
}
BENCHMARK(BM_CheckShippedSet)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Generate2000(benchmark::State& state) {
  GenerateOptions options;
  options.count = 2000;
  // The same seed and count for both thread arguments keep the two timings comparable.
  options.seed = 2000;
  options.threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(generate_levels(options));
}
// Arg 0: one thread per core; 1: one core.
BENCHMARK(BM_Generate2000)->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace gt

BENCHMARK_MAIN();
