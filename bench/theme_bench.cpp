// Putting a theme in use on the largest shipped level: every pooled ball and tube is dressed
// in the new look and the choice is stored. Aim: at most 2 ms a switch and no heap allocation
// (the looks of every theme are made once, before the first switch).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "board/object_pooler.h"
#include "look/stylecontroller.h"
#include "look/theme.h"
#include "support/alloc_counter.h"
#include "harness/headless_game.h"

namespace gt {
namespace {

void BM_PutThemeInUse(benchmark::State& state) {
  harness::MeasuredGame g(harness::largest_level());
  std::vector<std::string> ids;
  for (const Theme& t : themes()) ids.emplace_back(t.id);
  Stylecontroller& style = *Stylecontroller::instance;
  for (const std::string& id : ids) style.set_themeuse(id);  // every path warm once
  std::size_t next = 0, switches = 0;
  const std::size_t before = bench::allocations();
  for (auto _ : state) {
    style.set_themeuse(ids[next]);
    next = (next + 1) % ids.size();
    ++switches;
  }
  const std::size_t allocations = bench::allocations() - before;
  state.counters["allocations_per_switch"] = static_cast<double>(allocations) / static_cast<double>(switches);
  state.counters["balls"] = static_cast<double>(ObjectPooler::Instance->pooled("ball").size());
  state.counters["tubes"] = static_cast<double>(g.game().columnList.size());
}
BENCHMARK(BM_PutThemeInUse)->Unit(benchmark::kMicrosecond);

// The switch and the frame that first draws the new look (the balls' own rubber copies follow
// the new meshes there).
void BM_PutThemeInUseAndDrawAFrame(benchmark::State& state) {
  harness::MeasuredGame g(harness::largest_level());
  std::vector<std::string> ids;
  for (const Theme& t : themes()) ids.emplace_back(t.id);
  Stylecontroller& style = *Stylecontroller::instance;
  for (int round = 0; round < 2; ++round)
    for (const std::string& id : ids) {
      style.set_themeuse(id);
      g.frames(1);
    }
  std::size_t next = 0, switches = 0;
  const std::size_t before = bench::allocations();
  for (auto _ : state) {
    style.set_themeuse(ids[next]);
    g.frames(1);
    next = (next + 1) % ids.size();
    ++switches;
  }
  state.counters["allocations_per_switch"] =
      static_cast<double>(bench::allocations() - before) / static_cast<double>(switches);
}
BENCHMARK(BM_PutThemeInUseAndDrawAFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gt

BENCHMARK_MAIN();
