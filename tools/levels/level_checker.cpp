#include "level_checker.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <unordered_map>
#include <thread>

#include "deal_index.h"
#include "level_files.h"

namespace gt {

std::vector<std::string> check_level(const LevelAsset& level, const std::string& name,
                                     const CheckOptions& options) {
  std::vector<std::string> faults;
  auto fault = [&](const std::string& what) { faults.push_back(name + ": " + what); };
  const int n = static_cast<int>(level.column.size());

  if (n == 0) fault("no tubes");
  if (n > kMaxLevelTubes) {
    fault(std::to_string(n) + " tubes, more than " + std::to_string(kMaxLevelTubes));
  }
  std::map<int32_t, int> id_uses;
  for (const ColumnAsset& c : level.column) ++id_uses[c.ID];
  for (const auto& [id, uses] : id_uses) {
    if (uses > 1)
      fault("tube ID " + std::to_string(id) + " used " + std::to_string(uses) + " times");
    if (id < 1 || id > n) {
      fault("tube ID " + std::to_string(id) + " outside 1.." + std::to_string(n));
    }
  }
  for (int id = 1; id <= n; ++id) {
    if (!id_uses.contains(id))
      fault("tube ID " + std::to_string(id) + " missing (IDs run 1.." + std::to_string(n) + ")");
  }

  std::map<int32_t, int> colour_count;
  for (const ColumnAsset& c : level.column) {
    if (c.balls.size() > static_cast<size_t>(kDefaultMaxball)) {
      fault("tube " + std::to_string(c.ID) + " holds " + std::to_string(c.balls.size()) +
            " balls, over the capacity of " + std::to_string(kDefaultMaxball));
    }
    for (const BallAsset& b : c.balls) ++colour_count[b.ID];
  }
  const int colours = colour_count.empty() ? 0 : colour_count.rbegin()->first;
  for (const auto& [colour, count] : colour_count) {
    if (colour < 1) {
      fault("colour ID " + std::to_string(colour) + " used; colour IDs start at 1");
    } else if (count != kDefaultMaxball) {
      fault("colour " + std::to_string(colour) + " has " + std::to_string(count) +
            " balls, expected " + std::to_string(kDefaultMaxball));
    }
  }
  for (int colour = 1; colour <= colours; ++colour) {
    if (!colour_count.contains(colour)) {
      fault("colour " + std::to_string(colour) + " missing (colour IDs run 1.." +
            std::to_string(colours) + " without gaps)");
    }
  }
  if (colours > kBallPaletteSize) {
    fault(std::to_string(colours) + " colours, more than the " + std::to_string(kBallPaletteSize) +
          " of the ball palette");
  }
  if (n > 0) {
    const auto& first = level.column.front().balls;
    const bool complete = first.size() == static_cast<size_t>(kDefaultMaxball) &&
                          std::all_of(first.begin(), first.end(),
                                      [&](const BallAsset& b) { return b.ID == first[0].ID; });
    if (first.empty())
      fault("first tube is empty; the level would count as won during its own build");
    if (complete)
      fault("first tube is complete; the level would count as won during its own build");
    // A tube that starts complete is a tube the player never touches.
    for (size_t t = 1; t < level.column.size(); ++t) {
      const auto& balls = level.column[t].balls;
      if (balls.size() == static_cast<size_t>(kDefaultMaxball) &&
          std::all_of(balls.begin(), balls.end(),
                      [&](const BallAsset& b) { return b.ID == balls[0].ID; })) {
        fault("tube " + std::to_string(level.column[t].ID) + " is complete at the start");
      }
    }
  }
  if (level.percent150G < 0 || level.percent150G > 100) {
    fault("percent150G " + std::to_string(level.percent150G) + " outside 0..100");
  }

  if (options.solve && faults.empty()) {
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
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".json") continue;  // README and such
    const auto number = level_number_of(name);
    if (!number) {
      name_faults.push_back(name +
                            ": not a level file name (LevelN.json, N from 1, no leading zeros)");
      continue;
    }
    files[*number] = entry.path();
  }
  report.levels = static_cast<int>(files.size());
  report.faults = name_faults;
  if (files.empty()) {
    report.faults.push_back(dir.string() + ": no level files");
    return report;
  }
  const int last = files.rbegin()->first;
  for (int i = 1; i < last; ++i) {
    if (!files.contains(i)) {
      report.faults.push_back("Level" + std::to_string(i) + ".json: missing (levels run 1.." +
                              std::to_string(last) + " without gaps)");
    }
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
