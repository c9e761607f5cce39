#pragma once
// How hard a level is, measured by the solver and by random play.

#include <cstdint>

#include "levels/level_asset.h"
#include "rules/solver.h"

namespace gt {

struct DifficultyOptions {
  SolveOptions solve{.shortest = true, .shortest_budget = 30'000, .max_positions = 400'000};
  int random_games = 16;
  int random_game_moves = 300;
};

struct Difficulty {
  bool solvable = false;
  int solution_length = 0;
  bool optimal = false;
  uint64_t positions = 0;
  /// Share of random games (random useful moves, never back to a position already seen)
  /// that got stuck before winning.
  double dead_end_rate = 0.0;
  /// The one number the level curve is drawn on.
  double score = 0.0;
};

/// A lower bound on the moves of every solution of `level` (the solver's own); 0 for a level
/// the solver cannot take. Pure.
int moves_lower_bound_of(const LevelAsset& level);

/// Measures `level`; `seed` drives the random games. Pure; any thread.
Difficulty measure_difficulty(const LevelAsset& level, uint64_t seed,
                              const DifficultyOptions& options = {});

}  // namespace gt
