// Speed of the hint and the dead-end warning, one core, on the shipped levels.
// Aims: a hint (first move of a shortest solution) on the hardest shipped level within 20 ms,
// and within 5 ms at the 95th percentile over every level's start;
// the dead-end check after a move within 20 ms at the 95th percentile over every position met
// while walking a solution of every shipped level.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "rules/board.h"
#include "board/solver_worker.h"
#include "level_files.h"
#include "support/shipped_levels.h"
#include "rules/solver.h"

namespace gt {
namespace {

const std::vector<LevelAsset>& shipped() { return bench::shipped_levels(); }

Board board_of(const LevelAsset& level) {
  Board b;
  for (const ColumnAsset& c : level.column) {
    std::vector<int32_t> colours;
    for (const BallAsset& ball : c.balls) colours.push_back(ball.ID);
    b.place_tube(c.ID, colours);
  }
  return b;
}

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// A run of dead-end checks, one after each move, as the game makes them.
struct Checks {
  std::vector<double> ms;
  int undecided = 0;
  int dead = 0;

  void move_and_check(Board& board, int32_t from, int32_t to) {
    board.tap(from);
    board.tap(to);
    for (const Board::Tube& t : board.tubes()) board.check(t.id);
    const SolverWorker::Answer a =
        SolverWorker::solve_now(SolverWorker::Job::kDeadEnd, SolverPosition::of(board), 0.2);
    if (!a.decided) ++undecided;
    if (a.decided && !a.solvable) ++dead;
    ms.push_back(a.seconds * 1e3);
  }
  void report(benchmark::State& state) const {
    state.counters["positions"] = static_cast<double>(ms.size());
    state.counters["p50_ms"] = percentile(ms, 0.5);
    state.counters["p95_ms"] = percentile(ms, 0.95);
    state.counters["max_ms"] = ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end());
    state.counters["undecided"] = undecided;
    state.counters["dead_ends"] = dead;
  }
};

// The hint from the start of every shipped level, as the game asks for it; the slowest is the
// hardest level's.
void BM_HintFromEveryLevelStart(benchmark::State& state) {
  std::vector<double> ms;
  int slowest_level = 0;
  int not_optimal = 0;
  for (auto _ : state) {
    ms.clear();
    not_optimal = 0;
    for (size_t i = 0; i < shipped().size(); ++i) {
      const SolverPosition p = SolverPosition::of(board_of(shipped()[i]));
      const SolverWorker::Answer a = SolverWorker::solve_now(SolverWorker::Job::kHint, p, 2.0);
      if (!a.has_move) state.SkipWithError("no hint for a shipped level");
      if (!a.optimal) ++not_optimal;
      if (ms.empty() || a.seconds * 1e3 > *std::max_element(ms.begin(), ms.end()))
        slowest_level = static_cast<int>(i + 1);
      ms.push_back(a.seconds * 1e3);
    }
  }
  state.counters["levels"] = static_cast<double>(ms.size());
  state.counters["hardest_level"] = slowest_level;
  state.counters["hardest_ms"] = *std::max_element(ms.begin(), ms.end());
  state.counters["p95_ms"] = percentile(ms, 0.95);
  state.counters["not_shortest"] = not_optimal;
}
BENCHMARK(BM_HintFromEveryLevelStart)->Unit(benchmark::kSecond)->Iterations(1);

// A player who takes a hint after every move, from the start of every tenth shipped level to
// the win, through the game's worker: the first hint of a level is a search, the ones after
// follow the solution it found. `searched_p95_ms`: the same later hints each searched afresh.
void BM_HintAfterEachMoveAlongASolution(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> first_ms, next_ms, searched_ms;
  for (auto _ : state) {
    first_ms.clear();
    next_ms.clear();
    searched_ms.clear();
    for (size_t i = 0; i < shipped().size(); i += 10) {
      SolverWorker worker;
      Board board = board_of(shipped()[i]);
      for (uint64_t serial = 1;; ++serial) {
        const auto began = Clock::now();
        worker.request(SolverWorker::Job::kHint, SolverPosition::of(board), serial, 2.0);
        worker.wait_idle();
        const std::optional<SolverWorker::Answer> a = worker.take();
        const double ms = std::chrono::duration<double>(Clock::now() - began).count() * 1e3;
        if (!a || !a->has_move) break;
        if (!a->optimal) state.SkipWithError("a hint off a shortest solution");
        (serial == 1 ? first_ms : next_ms).push_back(ms);
        if (serial > 1)
          searched_ms.push_back(
              SolverWorker::solve_now(SolverWorker::Job::kHint, SolverPosition::of(board), 2.0).seconds * 1e3);
        board.tap(a->from);
        board.tap(a->to);
      }
      if (!board.won()) state.SkipWithError("the hints did not win the level");
    }
  }
  state.counters["levels"] = static_cast<double>(first_ms.size());
  state.counters["hints"] = static_cast<double>(first_ms.size() + next_ms.size());
  state.counters["first_p95_ms"] = percentile(first_ms, 0.95);
  state.counters["next_p95_ms"] = percentile(next_ms, 0.95);
  state.counters["searched_p95_ms"] = percentile(searched_ms, 0.95);
  state.counters["searched_max_ms"] = searched_ms.empty() ? 0.0 : *std::max_element(searched_ms.begin(), searched_ms.end());
  state.counters["next_max_ms"] = next_ms.empty() ? 0.0 : *std::max_element(next_ms.begin(), next_ms.end());
}
BENCHMARK(BM_HintAfterEachMoveAlongASolution)->Unit(benchmark::kSecond)->Iterations(1);

// The dead-end check at every position of a solution walk of every shipped level.
void BM_DeadEndCheckAlongSolutions(benchmark::State& state) {
  Checks checks;
  for (auto _ : state) {
    checks = {};
    for (const LevelAsset& level : shipped()) {
      Board board = board_of(level);
      SolveOptions fast;
      fast.shortest = false;
      for (const Move& m : solve(level, fast).moves) checks.move_and_check(board, m.from_id, m.to_id);
    }
  }
  // dead_ends must be 0: every position of a solution is solvable.
  checks.report(state);
}
BENCHMARK(BM_DeadEndCheckAlongSolutions)->Unit(benchmark::kSecond)->Iterations(1);

// The same check where dead ends really happen: random legal moves from every tenth level's
// start (a player who does not look ahead), until no move is left or 40 were made. Proving a
// dead end means searching everything reachable, so this is the check's hard case.
void BM_DeadEndCheckAlongRandomPlay(benchmark::State& state) {
  Checks checks;
  for (auto _ : state) {
    checks = {};
    std::mt19937 random(14);
    for (size_t i = 0; i < shipped().size(); i += 10) {
      Board board = board_of(shipped()[i]);
      for (int step = 0; step < 40; ++step) {
        std::vector<std::pair<int32_t, int32_t>> legal;
        for (const Board::Tube& a : board.tubes())
          for (const Board::Tube& b : board.tubes())
            if (a.id != b.id && !a.empty() && b.count < board.capacity() &&
                (b.empty() || b.top_colour() == a.top_colour()))
              legal.emplace_back(a.id, b.id);
        if (legal.empty()) break;
        const auto [from, to] = legal[random() % legal.size()];
        checks.move_and_check(board, from, to);
      }
    }
  }
  checks.report(state);
}
BENCHMARK(BM_DeadEndCheckAlongRandomPlay)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace gt

BENCHMARK_MAIN();
