#pragma once
// The proved shortest solution of a level: what a level file states as its "best", written by
// `levels generate` and `levels prove` and checked by `levels check`, one search for all three.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "rules/level.h"

namespace gt {

/// The length of a shortest solution without aids when the search proves it shortest, else 0
/// (the search ran out of its budget: a bound is never stated as the best). Pure; any thread.
int32_t proved_shortest(const LevelAsset& level);

/// The fault of a level whose stated best is not its proved shortest, or empty (a level that
/// states none has nothing to check).
std::string best_fault(const LevelAsset& level, const std::string& name);

struct ProveReport {
  int written = 0;                  // files rewritten with their best
  int unproved = 0;                 // of which no shortest could be proved
  std::vector<std::string> faults;  // files that could not be read or written
};

/// Reads every LevelN.json of `dir`, sets its "best" to its proved shortest (none where none
/// is proved) and writes it back; `threads` 0 picks one per core.
ProveReport prove_level_dir(const std::filesystem::path& dir, unsigned threads);

}  // namespace gt
