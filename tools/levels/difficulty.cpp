/*
 * Rates a level by combining the solver's result with a batch of random games. The level is packed
 * into a PackedBoard, each game plays on its own copy, and the share that gets stuck raises the
 * score. All games draw from one seeded generator in turn, so their order is part of the result.
 */
#include "difficulty.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "rules/deal_random.h"
#include "rules/packed_board.h"

namespace gt {
namespace {

struct BoardHash {
  size_t operator()(const PackedBoard& b) const { return static_cast<size_t>(b.hash()); }
};

// One random game; true when it got stuck.
bool random_game_stuck(PackedBoard board, int n, DealRandom& random, int max_moves) {
  std::unordered_set<PackedBoard, BoardHash> seen;
  // Boards are sorted before being stored or looked up, so those with the same sorted form count
  // as one position.
  board.sort(n);
  seen.insert(board);
  std::vector<PackedBoard> options;
  for (int move = 0; move < max_moves; ++move) {
    if (board.won(n)) return false;
    options.clear();
    for_each_useful_move(board, n, [&](int a, int b) {
      PackedBoard next = apply_move(board, a, b);
      next.sort(n);
      if (!seen.contains(next)) options.push_back(next);
    });
    // Stuck covers both no useful move and moves that lead only to positions already visited.
    if (options.empty()) return true;
    board = options[random.below(static_cast<uint32_t>(options.size()))];
    seen.insert(board);
  }
  return false;  // wandering, not stuck
}

// The level's start as the search sees it; false when it does not fit a packed board.
bool pack_start(const LevelAsset& level, PackedBoard& start) {
  if (level.column.size() > static_cast<size_t>(kMaxBoardTubes)) return false;
  for (size_t i = 0; i < level.column.size(); ++i) {
    const auto& balls = level.column[i].balls;
    if (balls.size() > static_cast<size_t>(kTubeCapacity)) return false;
    PackedTube t = 0;
    for (size_t b = 0; b < balls.size(); ++b) {
      // Zero is refused because an unfilled slot also reads as 0 in the packed tube.
      if (balls[b].ID < 1 || balls[b].ID > kBallPaletteSize) return false;
      // Four bits per ball, first ball lowest: IDs 3 then 1 pack to 3 + 1 * 16 = 19.
      t = static_cast<PackedTube>(t | (balls[b].ID << (4 * b)));
    }
    start.tubes[i] = t;
  }
  return true;
}

}  // namespace

int moves_lower_bound_of(const LevelAsset& level) {
  PackedBoard start;
  if (!pack_start(level, start)) return 0;
  const int n = static_cast<int>(level.column.size());
  start.sort(n);
  return moves_lower_bound(start, n);
}

Difficulty measure_difficulty(const LevelAsset& level, uint64_t seed,
                              const DifficultyOptions& options) {
  Difficulty d;
  const SolveResult solved = solve(level, options.solve);
  d.positions = solved.positions;
  // An unsolved level keeps its position count, while its score and dead-end rate stay 0.
  if (!solved.solved) return d;
  d.solvable = true;
  d.solution_length = static_cast<int>(solved.moves.size());
  d.optimal = solved.optimal;

  const int n = static_cast<int>(level.column.size());
  PackedBoard start;
  pack_start(level, start);  // the solver has accepted it
  DealRandom random(seed);
  int stuck = 0;
  for (int g = 0; g < options.random_games; ++g) {
    if (random_game_stuck(start, n, random, options.random_game_moves)) ++stuck;
  }
  d.dead_end_rate = options.random_games > 0 ? double(stuck) / options.random_games : 0.0;
  // For example, 20 moves, a rate of 0.5 and 1023 positions give 20 * 1.5 + 2 * 10 = 50. The
  // logarithm keeps large searches from swamping the length.
  d.score = d.solution_length * (1.0 + d.dead_end_rate) +
            2.0 * std::log2(1.0 + static_cast<double>(d.positions));
  return d;
}

}  // namespace gt
