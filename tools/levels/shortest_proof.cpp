/*
 * Searches for the shortest solution of a level and either compares it with the stated best or
 * writes it into the level files of a directory. The directory run lists the files first, then
 * lets workers take them one by one from a shared counter. Only the report is shared for writing,
 * under a mutex, so searches and file work run side by side.
 */
#include "shortest_proof.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "level_files.h"
#include "rules/solver.h"

namespace gt {

int32_t proved_shortest(const LevelAsset& level) {
  // The solver's default budgets: every shipped level but a handful is proved within them.
  const SolveResult r = solve(level, SolveOptions{.shortest = true});
  // A solution that is merely found is not enough; without the optimal flag its length could still
  // be beaten.
  if (!r.error.empty() || !r.solved || !r.optimal) return 0;
  return static_cast<int32_t>(r.moves.size());
}

std::string best_fault(const LevelAsset& level, const std::string& name) {
  if (level.best <= 0) return {};
  const int32_t shortest = proved_shortest(level);
  if (shortest == 0)
    return name + ": best " + std::to_string(level.best) +
           " is not proved: the shortest search ran out of its budget (leave \"best\" out)";
  if (shortest != level.best)
    return name + ": best " + std::to_string(level.best) + " but the proved shortest is " +
           std::to_string(shortest);
  return {};
}

ProveReport prove_level_dir(const std::filesystem::path& dir, unsigned threads) {
  ProveReport report;
  std::map<int, std::filesystem::path> files;
  std::error_code ec;
  // Listing ends before the first write, so rewritten files cannot disturb the iteration.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (const auto n = level_number_of(it->path().filename().string())) files[*n] = it->path();
  if (ec) {
    report.faults.push_back(dir.string() + ": cannot be listed: " + ec.message());
    return report;
  }
  std::vector<std::pair<int, std::filesystem::path>> work(files.begin(), files.end());
  std::atomic<std::size_t> next{0};
  std::mutex lock;
  auto run = [&] {
    for (std::size_t i = next++; i < work.size(); i = next++) {
      std::string error;
      auto level = read_level_file(work[i].second, &error);
      if (level) {
        level->best = proved_shortest(*level);
        if (write_level_file(dir, work[i].first, *level, &error)) {
          std::lock_guard<std::mutex> hold(lock);
          ++report.written;
          if (level->best == 0) ++report.unproved;
          // Skips the fault entry below, which only a failed read or write reaches.
          continue;
        }
      }
      std::lock_guard<std::mutex> hold(lock);
      report.faults.push_back(error);
    }
  };
  if (threads == 0) threads = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0, which becomes 1 here. Three files with eight threads asked
  // for use three.
  threads = std::clamp<unsigned>(threads, 1, static_cast<unsigned>(std::max<std::size_t>(1, work.size())));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(run);
  run();
  for (std::thread& t : pool) t.join();
  // Faults arrive in whatever order threads finish; sorting after the joins makes the report
  // repeatable.
  std::sort(report.faults.begin(), report.faults.end());
  return report;
}

}  // namespace gt
