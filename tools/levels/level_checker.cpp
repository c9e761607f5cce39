#include "level_checker.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <thread>
#include <unordered_map>

#include "rules/level_rules.h"
#include "deal_index.h"
#include "level_files.h"
#include "shortest_proof.h"

namespace gt {

std::vector<std::string> check_level(const LevelAsset& level, const std::string& name,
                                     const CheckOptions& options) {
  std::vector<std::string> faults = level_content_faults(level, name);
  auto fault = [&](const std::string& what) { faults.push_back(name + ": " + what); };
  // Beyond what the game needs: a tube that starts complete is a tube the player never
  // touches, a fault of the set's design.
  for (size_t t = 1; t < level.column.size(); ++t) {
    const auto& balls = level.column[t].balls;
    if (balls.size() == static_cast<size_t>(kTubeCapacity) &&
        std::all_of(balls.begin(), balls.end(),
                    [&](const BallAsset& b) { return b.ID == balls[0].ID; })) {
      fault("tube " + std::to_string(level.column[t].ID) + " is complete at the start");
    }
  }

  if (options.solve && faults.empty() && level.best > 0) {
    // The shortest search also proves the level solvable.
    if (std::string why = best_fault(level, name); !why.empty()) faults.push_back(why);
  } else if (options.solve && faults.empty()) {
    const SolveResult r = solve(level, options.solver);
    if (!r.error.empty()) {
      fault("cannot be searched: " + r.error);
    } else if (r.unsolvable) {
      fault("unsolvable: no sequence of moves wins (" + std::to_string(r.positions) +
            " positions searched)");
    } else if (!r.solved) {
      fault("search exhausted without a solution (" + std::to_string(r.positions) +
            " positions searched)");
    }
  }
  return faults;
}

CheckReport check_level_dir(const std::filesystem::path& dir, const CheckOptions& options) {
  CheckReport report;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    report.faults.push_back(dir.string() + ": not a directory");
    return report;
  }
  std::map<int, std::filesystem::path> files;
  std::vector<std::string> name_faults;
  // Error codes throughout: a link loop or a vanished entry is a fault of that name, never an
  // abort of the whole check.
  std::filesystem::directory_iterator it(dir, ec), end;
  if (ec) {
    report.faults.push_back(dir.string() + ": cannot be listed: " + ec.message());
    return report;
  }
  for (; it != end; it.increment(ec)) {
    const std::filesystem::directory_entry& entry = *it;
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".json") continue;  // README and such
    const auto number = level_number_of(name);
    if (!number) {
      name_faults.push_back(name +
                            ": not a level file name (LevelN.json, N from 1, no leading zeros)");
      continue;
    }
    // Whatever stands under a level's name is read (and refused) like a file, so a folder, a
    // FIFO or a broken link is named as such instead of showing up as a gap.
    files[*number] = entry.path();
  }
  if (ec) name_faults.push_back(dir.string() + ": listing stopped: " + ec.message());
  report.levels = static_cast<int>(files.size());
  report.faults = name_faults;
  if (files.empty()) {
    report.faults.push_back(dir.string() + ": no level files");
    return report;
  }
  const int last = files.rbegin()->first;
  // One line per run of missing numbers: a lone Level100000.json is one fault, not 99,999.
  for (int i = 1; i < last; ++i) {
    if (files.contains(i)) continue;
    int to = i;
    while (to + 1 < last && !files.contains(to + 1)) ++to;
    const std::string which = to == i ? "Level" + std::to_string(i) + ".json: missing"
                                      : "Level" + std::to_string(i) + ".json to Level" + std::to_string(to) +
                                            ".json: missing";
    report.faults.push_back(which + " (levels run 1.." + std::to_string(last) + " without gaps)");
    i = to;
  }

  std::vector<std::filesystem::path> paths;
  for (const auto& [number, path] : files) paths.push_back(path);
  std::vector<std::vector<std::string>> results(paths.size());
  std::vector<Deal> deals(paths.size());
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < paths.size(); i = next++) {
      std::string error;
      const auto level = read_level_file(paths[i], &error);
      if (!level) {
        results[i].push_back(error);
        continue;
      }
      results[i] = check_level(*level, paths[i].filename().string(), options);
      for (const ColumnAsset& c : level->column) {
        deals[i].emplace_back();
        for (const BallAsset& b : c.balls) deals[i].back().push_back(b.ID);
      }
    }
  };
  unsigned threads = options.threads != 0 ? options.threads : std::thread::hardware_concurrency();
  threads = std::clamp<unsigned>(threads, 1, static_cast<unsigned>(paths.size()));
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  // The same deal twice, up to tube order and colour names, is one level played twice.
  std::unordered_map<uint64_t, std::vector<size_t>> by_invariant;
  for (size_t i = 0; i < paths.size(); ++i) {
    if (deals[i].empty()) continue;  // not read
    auto& bucket = by_invariant[DealIndex::invariant(deals[i])];
    for (size_t k : bucket) {
      if (DealIndex::same_deal(deals[k], deals[i])) {
        results[i].push_back(paths[i].filename().string() + ": the same deal as " +
                             paths[k].filename().string() +
                             " (up to the order of tubes and the names of colours)");
        break;
      }
    }
    bucket.push_back(i);
  }
  for (auto& r : results) report.faults.insert(report.faults.end(), r.begin(), r.end());
  return report;
}

}  // namespace gt
