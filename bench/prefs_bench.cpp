// Cost of one preference write on a file store (WAL, each write its own commit), as the game
// writes gold and level on frames of play. Reports the median of single calls in microseconds.
// The store lives under $GT_BENCH_DIR when set (point it at the real disk if /tmp is tmpfs).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/preferences.h"

namespace {
namespace fs = std::filesystem;

fs::path bench_dir() {
  const char* env = std::getenv("GT_BENCH_DIR");
  fs::path base = env ? fs::path(env) : fs::temp_directory_path();
  return base / ("gt-prefs-bench-" + std::to_string(::getpid()));
}

double median_us(std::vector<double>& samples) {
  if (samples.empty()) return 0.0;
  auto mid = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
  std::nth_element(samples.begin(), mid, samples.end());
  return *mid;
}

template <class Write>
void run_timed(benchmark::State& state, Write&& write) {
  std::vector<double> samples;
  samples.reserve(1 << 16);
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    write();
    auto t1 = std::chrono::steady_clock::now();
    if (samples.size() < samples.capacity())
      samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  state.counters["median_us"] = median_us(samples);
}

void BM_SetFloatFile(benchmark::State& state) {
  const fs::path dir = bench_dir();
  fs::remove_all(dir);
  {
    auto prefs = gt::Preferences::open(dir);
    if (!prefs->is_persistent()) {
      state.SkipWithError("store fell back to memory");
      return;
    }
    prefs->set_text("udjdk", "Glass");
    prefs->set_int("jsud", 12);
    float gold = 0.f;
    run_timed(state, [&] { prefs->set_float("jdkr", gold += 1.f); });
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_SetFloatFile)->MinTime(2.0);

void BM_GetFloatFile(benchmark::State& state) {
  const fs::path dir = bench_dir();
  fs::remove_all(dir);
  {
    auto prefs = gt::Preferences::open(dir);
    prefs->set_float("jdkr", 350.f);
    float sum = 0.f;
    run_timed(state, [&] { sum += prefs->get_float("jdkr"); });
    benchmark::DoNotOptimize(sum);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_GetFloatFile);

void BM_SetFloatMemory(benchmark::State& state) {
  auto prefs = gt::Preferences::open_in_memory();
  float gold = 0.f;
  run_timed(state, [&] { prefs->set_float("jdkr", gold += 1.f); });
}
BENCHMARK(BM_SetFloatMemory);

}  // namespace

BENCHMARK_MAIN();
