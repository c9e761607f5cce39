#include "rules/solver.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <new>
#include <optional>

#include "rules/packed_board.h"
#include "rules/position_store.h"

namespace gt {
namespace {

enum class Outcome { solved, exhausted, budget };

struct Child {
  PackedBoard board;
  uint64_t hash;
};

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
// The time is the search's own: a search run in slices counts only the slices.
class Deadline {
 public:
  using Clock = std::chrono::steady_clock;
  explicit Deadline(const SolveOptions& o) : cancel_(o.cancel), limit_(o.max_seconds) {}
  /// A slice starts: it ends after `seconds` (and the whole search at its limit).
  void begin_slice(double seconds) {
    slice_start_ = Clock::now();
    slice_ = seconds;
    paused_ = false;
  }
  void end_slice() { spent_ += std::chrono::duration<double>(Clock::now() - slice_start_).count(); }
  double spent() const { return spent_; }
  /// True when the search must stop: over its time, called off, or at the end of its slice
  /// (then paused() tells it may go on in the next slice).
  bool passed() {
    if (++calls_ % 64 != 0) return false;
    if (cancel_ && cancel_->load(std::memory_order_relaxed)) return true;
    const double in_slice = std::chrono::duration<double>(Clock::now() - slice_start_).count();
    if (limit_ > 0.0 && spent_ + in_slice >= limit_) return true;
    paused_ = in_slice >= slice_;
    return paused_;
  }
  bool paused() const { return paused_; }

 private:
  const std::atomic<bool>* cancel_;
  double limit_;
  double spent_ = 0.0;
  Clock::time_point slice_start_;
  double slice_ = 0.0;
  bool paused_ = false;
  unsigned calls_ = 0;
};

// weight 1 is A*: the lower bound is admissible, positions are reopened when reached by a
// shorter way and the goal is taken when popped, so the first solution is a shortest one.
// A larger weight finds a good solution far sooner; both stop only when the budget is spent
// or every reachable position has been seen. run() goes on where the last slice stopped.
class Search {
 public:
  Search(const PackedBoard& start, int n, int weight, uint64_t budget)
      : n_(n), weight_(weight), budget_(budget), exact_(weight == 1),
        store_(std::min<uint64_t>(budget, 1u << 16)) {
    PositionStore::Node root;
    root.board = start;
    root.bound = static_cast<uint8_t>(moves_lower_bound(start, n));
    const uint32_t root_index = store_.insert(root, start.hash());
    open_.push(static_cast<uint32_t>(weight) * root.bound, root_index);
    if (start.won(n)) finish(root_index);
  }

  /// Searches until an outcome or the deadline; nullopt when only the slice ended.
  std::optional<Outcome> run(Deadline& deadline) {
    if (outcome_) return outcome_;
    uint32_t f = 0;
    uint32_t current = 0;
    while (open_.pop(f, current)) {
      if (deadline.passed()) {
        // The popped entry is taken up again by the next slice.
        if (deadline.paused()) {
          open_.push(f, current);
          return std::nullopt;
        }
        return end(Outcome::budget);
      }
      PositionStore::Node& node = store_[current];
      if (f != node.depth + static_cast<uint32_t>(weight_) * node.bound) continue;  // stale entry
      if (exact_ && node.board.won(n_)) return finish(current);
      if (node.expanded && !exact_) continue;
      node.expanded = true;
      const PackedBoard board = node.board;
      const uint16_t depth = static_cast<uint16_t>(node.depth + 1);
      // The children first, each with its table slot asked for ahead, so the lookups below
      // do not wait on memory one after another.
      // (Left uninitialised: filling the room for every possible move would cost more than
      // the moves a board has.)
      alignas(Child) unsigned char room[sizeof(Child) * kMaxBoardTubes * (kMaxBoardTubes - 1)];
      Child* const children = reinterpret_cast<Child*>(room);
      int made = 0;
      for_each_useful_move(board, n_, [&](int a, int b) {
        Child* c = new (&children[made++]) Child{apply_move(board, a, b), 0};
        c->board.sort_after_move(n_, a, b);
        c->hash = c->board.hash();
        store_.prefetch(c->hash);
      });
      std::optional<uint32_t> goal;
      bool over_budget = false;
      for (int k = 0; k < made && !goal && !over_budget; ++k) {
        const PackedBoard& child = children[k].board;
        const uint64_t h = children[k].hash;
        const uint32_t found = store_.find(child, h);
        if (found != PositionStore::kNone) {
          PositionStore::Node& seen = store_[found];
          if (exact_ && depth < seen.depth) {
            seen.depth = depth;
            seen.parent = current;
            open_.push(depth + seen.bound, found);
          }
          continue;
        }
        if (store_.size() >= budget_) {
          over_budget = true;
          break;
        }
        PositionStore::Node next;
        next.board = child;
        next.parent = current;
        next.depth = depth;
        next.bound = static_cast<uint8_t>(moves_lower_bound(child, n_));
        const uint32_t index = store_.insert(next, h);
        if (!exact_ && child.won(n_)) {
          goal = index;
          break;
        }
        open_.push(depth + static_cast<uint32_t>(weight_) * next.bound, index);
      }
      if (goal) return finish(*goal);
      if (over_budget) return end(Outcome::budget);
    }
    return end(Outcome::exhausted);
  }

  /// Sorted positions, start first, once solved.
  const std::vector<PackedBoard>& path() const { return path_; }
  uint64_t positions() const { return store_.size(); }

 private:
  Outcome finish(uint32_t goal) {
    for (uint32_t i = goal; i != PositionStore::kNone; i = store_[i].parent) path_.push_back(store_[i].board);
    std::reverse(path_.begin(), path_.end());
    return end(Outcome::solved);
  }
  Outcome end(Outcome o) {
    outcome_ = o;
    return o;
  }

  int n_;
  int weight_;
  uint64_t budget_;
  bool exact_;
  PositionStore store_;
  OpenList open_;
  std::optional<Outcome> outcome_;
  std::vector<PackedBoard> path_;
};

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

// What a job keeps between its slices.
struct SolveJob::State {
  explicit State(const SolveOptions& o) : options(o), deadline(o) {}
  SolveOptions options;
  Deadline deadline;
  int n = 0;
  PackedBoard start;   // as given, for the replay into taps
  PackedBoard sorted;  // the search's form
  std::vector<int32_t> ids;
  std::optional<Search> search;
  bool shortest_phase = false;
};

SolveJob::SolveJob(std::span<const TubeState> tubes, const SolveOptions& options)
    : state_(std::make_unique<State>(options)) {
  State& st = *state_;
  const int n = static_cast<int>(tubes.size());
  st.n = n;
  if (n > kMaxBoardTubes) {
    result_.error =
        std::to_string(n) + " tubes; the solver takes at most " + std::to_string(kMaxBoardTubes);
    done_ = true;
    return;
  }
  for (int i = 0; i < n; ++i) {
    const TubeState& t = tubes[static_cast<size_t>(i)];
    st.ids.push_back(t.id);
    if (t.balls.size() > static_cast<size_t>(kTubeCapacity)) {
      result_.error = "tube " + std::to_string(t.id) + " holds " + std::to_string(t.balls.size()) +
                      " balls, over the capacity of " + std::to_string(kTubeCapacity);
      done_ = true;
      return;
    }
    PackedTube packed = 0;
    for (size_t b = 0; b < t.balls.size(); ++b) {
      if (t.balls[b] < 1 || t.balls[b] > kBallPaletteSize) {
        result_.error = "tube " + std::to_string(t.id) + " holds colour " +
                        std::to_string(t.balls[b]) + "; the solver takes colours 1.." +
                        std::to_string(kBallPaletteSize);
        done_ = true;
        return;
      }
      packed = static_cast<PackedTube>(packed | (t.balls[b] << (4 * b)));
    }
    st.start.tubes[static_cast<size_t>(i)] = packed;
  }
  st.sorted = st.start;
  st.sorted.sort(n);
  st.shortest_phase = options.shortest;
  if (options.shortest)
    st.search.emplace(st.sorted, n, 1, std::min(options.shortest_budget, options.max_positions));
  else
    st.search.emplace(st.sorted, n, std::max(options.greedy_weight, 2), std::max<uint64_t>(options.max_positions, 1));
}

SolveJob::~SolveJob() = default;
SolveJob::SolveJob(SolveJob&&) noexcept = default;
SolveJob& SolveJob::operator=(SolveJob&&) noexcept = default;

bool SolveJob::run_for(double seconds) {
  if (done_) return true;
  State& st = *state_;
  st.deadline.begin_slice(seconds);
  std::optional<Outcome> outcome = st.search->run(st.deadline);
  // A shortest solution not found within its budget: a good one is looked for with what is left.
  if (outcome && st.shortest_phase && *outcome == Outcome::budget) {
    const bool out_of_time = st.options.cancel && st.options.cancel->load(std::memory_order_relaxed);
    result_.positions += st.search->positions();
    st.shortest_phase = false;
    const uint64_t left =
        st.options.max_positions > result_.positions ? st.options.max_positions - result_.positions : 0;
    st.search.emplace(st.sorted, st.n, std::max(st.options.greedy_weight, 2), std::max<uint64_t>(left, 1));
    outcome = out_of_time ? std::optional<Outcome>(Outcome::budget) : st.search->run(st.deadline);
  }
  st.deadline.end_slice();
  result_.seconds = st.deadline.spent();
  if (!outcome) return false;
  result_.positions += st.search->positions();
  result_.solved = *outcome == Outcome::solved;
  result_.unsolvable = *outcome == Outcome::exhausted;
  result_.optimal = result_.solved && st.shortest_phase;
  if (result_.solved) {
    result_.moves = replay_path(st.start, st.n, st.ids, st.search->path());
    if (result_.moves.size() + 1 != st.search->path().size()) {
      // A path the taps cannot follow would be a fault of the search; never hand it out.
      result_.solved = false;
      result_.optimal = false;
      result_.moves.clear();
      result_.error = "internal: the solution found does not replay";
    }
  }
  done_ = true;
  state_.reset();  // the search store goes at once
  return true;
}

SolveResult solve(std::span<const TubeState> tubes, const SolveOptions& options) {
  SolveJob job(tubes, options);
  job.run_for(std::numeric_limits<double>::infinity());
  return job.result();
}

}  // namespace gt
