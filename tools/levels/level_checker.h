#pragma once
// The content check of a level set: what the game relies on, and that every level can be won.

#include <filesystem>
#include <string>
#include <vector>

#include "levels/level_asset.h"
#include "rules/solver.h"

namespace gt {

struct CheckOptions {
  /// Prove each level solvable. Off only for quick content checks.
  bool solve = true;
  /// Finding any solution is enough here; the search goes for a good one at once.
  SolveOptions solver{.shortest = false};
  /// Worker threads for the solving; 0 picks the number of cores.
  unsigned threads = 0;
};

struct CheckReport {
  int levels = 0;                   // level files found
  std::vector<std::string> faults;  // one line each, naming the file
  bool ok() const { return faults.empty(); }
};

/// Faults of one parsed level, each line starting with `name` (the file name). Pure.
std::vector<std::string> check_level(const LevelAsset& level, const std::string& name,
                                     const CheckOptions& options = {});

/// Checks every level file of `dir` (and that the numbers run 1..N without gaps).
CheckReport check_level_dir(const std::filesystem::path& dir, const CheckOptions& options = {});

}  // namespace gt
