#include "rules/solver.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "rules/packed_board.h"
#include "rules/position_store.h"

namespace gt {
namespace {

enum class Outcome { solved, exhausted, budget };

// Bucket queue on f = depth + weight * bound; last in, first out within a bucket, which
// prefers the deepest of equally promising positions.
class OpenList {
 public:
  void push(uint32_t f, uint32_t node) {
    if (f >= buckets_.size()) buckets_.resize(f + 1);
    buckets_[f].push_back(node);
    if (f < min_) min_ = f;
    ++size_;
  }
  bool pop(uint32_t& f, uint32_t& node) {
    if (size_ == 0) return false;
    while (buckets_[min_].empty()) ++min_;
    f = min_;
    node = buckets_[min_].back();
    buckets_[min_].pop_back();
    --size_;
    return true;
  }

 private:
  std::vector<std::vector<uint32_t>> buckets_;
  uint32_t min_ = 0;
  size_t size_ = 0;
};

// Ends a search once its time is up or it was called off, looked at every few expansions.
class Deadline {
 public:
  Deadline(const SolveOptions& o, std::chrono::steady_clock::time_point started)
      : cancel_(o.cancel), limited_(o.max_seconds > 0.0),
        end_(started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                           std::chrono::duration<double>(o.max_seconds))) {}
  bool passed() {
    if (++calls_ % 64 != 0) return false;
    if (cancel_ && cancel_->load(std::memory_order_relaxed)) return true;
    return limited_ && std::chrono::steady_clock::now() >= end_;
  }

 private:
  const std::atomic<bool>* cancel_;
  bool limited_;
  std::chrono::steady_clock::time_point end_;
  unsigned calls_ = 0;
};

struct SearchRun {
  Outcome outcome = Outcome::budget;
  std::vector<PackedBoard> path;  // sorted positions, start first, when solved
  uint64_t positions = 0;
};

// weight 1 is A*: the lower bound is admissible, positions are reopened when reached by a
// shorter way and the goal is taken when popped, so the first solution is a shortest one.
// A larger weight finds a good solution far sooner; both stop only when the budget is spent
// or every reachable position has been seen.
SearchRun search(const PackedBoard& start, int n, int weight, uint64_t budget, Deadline& deadline) {
  SearchRun run;
  PositionStore store(std::min<uint64_t>(budget, 1u << 16));
  OpenList open;
  const bool exact = weight == 1;

  PositionStore::Node root;
  root.board = start;
  root.bound = static_cast<uint8_t>(moves_lower_bound(start, n));
  const uint32_t root_index = store.insert(root, start.hash());
  open.push(static_cast<uint32_t>(weight) * root.bound, root_index);

  auto finish = [&](uint32_t goal) {
    for (uint32_t i = goal; i != PositionStore::kNone; i = store[i].parent) {
      run.path.push_back(store[i].board);
    }
    std::reverse(run.path.begin(), run.path.end());
    run.outcome = Outcome::solved;
    run.positions = store.size();
  };

  if (start.won(n)) {
    finish(root_index);
    return run;
  }
  uint32_t f = 0;
  uint32_t current = 0;
  while (open.pop(f, current)) {
    if (deadline.passed()) {
      run.outcome = Outcome::budget;
      run.positions = store.size();
      return run;
    }
    PositionStore::Node& node = store[current];
    if (f != node.depth + static_cast<uint32_t>(weight) * node.bound) continue;  // stale entry
    if (exact && node.board.won(n)) {
      finish(current);
      return run;
    }
    if (node.expanded && !exact) continue;
    node.expanded = true;
    const PackedBoard board = node.board;
    const uint16_t depth = static_cast<uint16_t>(node.depth + 1);
    std::optional<uint32_t> goal;
    bool over_budget = false;
    for_each_useful_move(board, n, [&](int a, int b) {
      if (goal || over_budget) return;
      PackedBoard child = apply_move(board, a, b);
      child.sort(n);
      const uint64_t h = child.hash();
      const uint32_t found = store.find(child, h);
      if (found != PositionStore::kNone) {
        PositionStore::Node& seen = store[found];
        if (exact && depth < seen.depth) {
          seen.depth = depth;
          seen.parent = current;
          open.push(depth + seen.bound, found);
        }
        return;
      }
      if (store.size() >= budget) {
        over_budget = true;
        return;
      }
      PositionStore::Node next;
      next.board = child;
      next.parent = current;
      next.depth = depth;
      next.bound = static_cast<uint8_t>(moves_lower_bound(child, n));
      const uint32_t index = store.insert(next, h);
      if (!exact && child.won(n)) {
        goal = index;
        return;
      }
      open.push(depth + static_cast<uint32_t>(weight) * next.bound, index);
    });
    if (goal) {
      finish(*goal);
      return run;
    }
    if (over_budget) {
      run.outcome = Outcome::budget;
      run.positions = store.size();
      return run;
    }
  }
  run.outcome = Outcome::exhausted;
  run.positions = store.size();
  return run;
}

// Turns a path of sorted positions back into taps on the real tubes.
std::vector<Move> replay_path(const PackedBoard& start, int n, std::span<const int32_t> ids,
                              const std::vector<PackedBoard>& path) {
  std::vector<Move> moves;
  PackedBoard actual = start;
  for (size_t step = 1; step < path.size(); ++step) {
    bool matched = false;
    for (int a = 0; a < n && !matched; ++a) {
      for (int b = 0; b < n && !matched; ++b) {
        if (a == b || !legal_move(tube_info(actual.tubes[a]), tube_info(actual.tubes[b]))) {
          continue;
        }
        PackedBoard next = apply_move(actual, a, b);
        PackedBoard key = next;
        key.sort(n);
        if (key == path[step]) {
          moves.push_back(Move{ids[a], ids[b]});
          actual = next;
          matched = true;
        }
      }
    }
    if (!matched) break;  // cannot happen: each step of the path is one legal move
  }
  return moves;
}

}  // namespace

std::vector<TubeState> tube_states(const LevelAsset& level) {
  std::vector<TubeState> tubes;
  tubes.reserve(level.column.size());
  for (const ColumnAsset& c : level.column) {
    TubeState t;
    t.id = c.ID;
    for (const BallAsset& b : c.balls) t.balls.push_back(b.ID);
    tubes.push_back(std::move(t));
  }
  return tubes;
}

SolveResult solve(const LevelAsset& level, const SolveOptions& options) {
  const std::vector<TubeState> tubes = tube_states(level);
  return solve(std::span<const TubeState>(tubes), options);
}

SolveResult solve(std::span<const TubeState> tubes, const SolveOptions& options) {
  const auto started = std::chrono::steady_clock::now();
  SolveResult result;
  const int n = static_cast<int>(tubes.size());
  if (n > kMaxBoardTubes) {
    result.error =
        std::to_string(n) + " tubes; the solver takes at most " + std::to_string(kMaxBoardTubes);
    return result;
  }
  PackedBoard start;
  std::vector<int32_t> ids;
  for (int i = 0; i < n; ++i) {
    const TubeState& t = tubes[static_cast<size_t>(i)];
    ids.push_back(t.id);
    if (t.balls.size() > static_cast<size_t>(kTubeCapacity)) {
      result.error = "tube " + std::to_string(t.id) + " holds " + std::to_string(t.balls.size()) +
                     " balls, over the capacity of " + std::to_string(kTubeCapacity);
      return result;
    }
    PackedTube packed = 0;
    for (size_t b = 0; b < t.balls.size(); ++b) {
      if (t.balls[b] < 1 || t.balls[b] > kBallPaletteSize) {
        result.error = "tube " + std::to_string(t.id) + " holds colour " +
                       std::to_string(t.balls[b]) + "; the solver takes colours 1.." +
                       std::to_string(kBallPaletteSize);
        return result;
      }
      packed = static_cast<PackedTube>(packed | (t.balls[b] << (4 * b)));
    }
    start.tubes[static_cast<size_t>(i)] = packed;
  }
  PackedBoard sorted = start;
  sorted.sort(n);

  SearchRun run;
  bool optimal = false;
  Deadline deadline(options, started);
  if (options.shortest) {
    run = search(sorted, n, 1, std::min(options.shortest_budget, options.max_positions), deadline);
    optimal = run.outcome == Outcome::solved;
    result.positions += run.positions;
  }
  if (!options.shortest || run.outcome == Outcome::budget) {
    const uint64_t left =
        options.max_positions > result.positions ? options.max_positions - result.positions : 0;
    run = search(sorted, n, std::max(options.greedy_weight, 2), std::max<uint64_t>(left, 1), deadline);
    result.positions += run.positions;
  }
  result.solved = run.outcome == Outcome::solved;
  result.unsolvable = run.outcome == Outcome::exhausted;
  result.optimal = result.solved && optimal;
  if (result.solved) {
    result.moves = replay_path(start, n, ids, run.path);
    if (result.moves.size() + 1 != run.path.size()) {
      // A path the taps cannot follow would be a fault of the search; never hand it out.
      result.solved = false;
      result.optimal = false;
      result.moves.clear();
      result.error = "internal: the solution found does not replay";
    }
  }
  result.seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

}  // namespace gt
