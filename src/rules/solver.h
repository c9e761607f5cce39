#pragma once
// Solves a level by the tap rules alone (no undo, no aids): each move takes the top ball of
// one tube onto an empty tube or onto a ball of its colour with room; the level is won when
// every tube is empty or complete.

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "rules/level.h"

namespace gt {

/// One move: tap tube `from_id` (lift its top ball), then tap tube `to_id` (drop it there).
struct Move {
  int32_t from_id = 0;
  int32_t to_id = 0;
  bool operator==(const Move&) const = default;
};

/// One tube of a position: its id and colour ids, bottom first.
struct TubeState {
  int32_t id = 0;
  std::vector<int32_t> balls;
};

struct SolveOptions {
  /// Look for a shortest solution first, within `shortest_budget` positions.
  bool shortest = true;
  uint64_t shortest_budget = 400'000;
  /// Positions the whole search may store before it gives up (memory: about 60 bytes each).
  uint64_t max_positions = 3'000'000;
  /// Weight of the lower bound in the search for a good (not shortest) solution.
  int greedy_weight = 3;
  /// Seconds the whole search may take (0: no limit); past them it ends as over budget.
  double max_seconds = 0.0;
  /// When set and true, the search ends as over budget at its next check (another thread
  /// may set it).
  const std::atomic<bool>* cancel = nullptr;
};

struct SolveResult {
  bool solved = false;
  /// The solution is a shortest one.
  bool optimal = false;
  /// Every reachable position was searched and none is won: no solution exists.
  bool unsolvable = false;
  std::vector<Move> moves;
  /// Distinct positions stored by all phases of the search.
  uint64_t positions = 0;
  double seconds = 0.0;
  /// Set when the input cannot be searched (too many tubes, a tube over capacity, a colour
  /// id outside 1..kBallPaletteSize); nothing else is then meaningful.
  std::string error;
};

/// A search that runs in slices: run_for() searches on where the last slice stopped, so a
/// thread that must not block for long (a browser's only thread) spreads one search over
/// frames. `max_seconds` counts the slices' time only. The result is the one solve() gives.
class SolveJob {
 public:
  SolveJob(std::span<const TubeState> tubes, const SolveOptions& options = {});
  ~SolveJob();
  SolveJob(SolveJob&&) noexcept;
  SolveJob& operator=(SolveJob&&) noexcept;
  /// Searches for at most about `seconds` more; true once result() is final.
  bool run_for(double seconds);
  bool done() const { return done_; }
  const SolveResult& result() const { return result_; }

 private:
  struct State;
  std::unique_ptr<State> state_;
  SolveResult result_;
  bool done_ = false;
};

/// Solves a position given tube by tube (the start of a level, or a board in play for
/// autoplay). Pure; any thread; allocates its search store for the call only.
SolveResult solve(std::span<const TubeState> tubes, const SolveOptions& options = {});

/// Solves the starting position of a level.
SolveResult solve(const LevelAsset& level, const SolveOptions& options = {});

/// The tubes of a level's starting position.
std::vector<TubeState> tube_states(const LevelAsset& level);

}  // namespace gt
