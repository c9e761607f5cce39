// Peak memory of reading level files at the size cap: `levels check --threads 4`, `levels
// solve` and the game's start on a folder of eight files just under the cap, each nothing but
// `[` (the worst case of a JSON parser), beside the same on eight small good levels. Each run
// is a child process; its peak resident size is read from the kernel when it ends.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "levels/level_asset.h"

namespace {
namespace fs = std::filesystem;

fs::path folder(bool at_cap) {
  static const fs::path base = fs::temp_directory_path() / ("gt-cap-bench-" + std::to_string(getpid()));
  static const bool made = [] {
    for (const bool cap : {false, true}) {
      const fs::path dir = base / (cap ? "cap" : "small") / "Level";
      fs::create_directories(dir);
      for (int n = 1; n <= 8; ++n) {
        const fs::path file = dir / ("Level" + std::to_string(n) + ".json");
        if (cap) std::ofstream(file, std::ios::binary) << std::string(gt::kMaxLevelFileBytes - 1, '[');
        else fs::copy_file(fs::path(GT_ASSETS_DIR) / "Level" / file.filename(), file, fs::copy_options::overwrite_existing);
      }
    }
    return true;
  }();
  (void)made;
  return at_cap ? base / "cap" : base / "small";
}

// Runs `args` (output discarded) and returns its peak resident size in MB.
double peak_mb(std::vector<std::string> args, const std::string& input = "") {
  int in[2];
  if (pipe(in) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], 0);
    close(in[1]);
    const int null = ::open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  if (!input.empty() && write(in[1], input.data(), input.size()) < 0) {}
  close(in[1]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // KB
}

const std::string kLevels = std::string(GT_BINARY_DIR) + "/tools/levels/levels";
const std::string kGame = std::string(GT_BINARY_DIR) + "/glasstubes";

void run(benchmark::State& state, const std::vector<std::string>& args, const std::string& input = "") {
  double peak = 0;
  for (auto _ : state) peak = peak_mb(args, input);
  state.counters["peak_rss_MB"] = peak;
}

void BM_LevelsCheck(benchmark::State& state) {
  run(state, {kLevels, "check", (folder(state.range(0)) / "Level").string(), "--threads", "4"});
}
void BM_LevelsSolve(benchmark::State& state) {
  run(state, {kLevels, "solve", (folder(state.range(0)) / "Level" / "Level1.json").string()});
}
void BM_GameStart(benchmark::State& state) {
  // Every level read (the library's background read), then quit.
  const fs::path data = folder(state.range(0)).parent_path() / "data";
  run(state, {kGame, "--headless", "--scene", "GamePlay", "--assets", folder(state.range(0)).string(), "--data-dir",
              data.string()},
      "wait 2\nquit\n");
}

// Argument 1: the files at the cap; 0: eight small good levels.
BENCHMARK(BM_LevelsCheck)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelsSolve)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameStart)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(folder(false).parent_path(), ec);
  return 0;
}
