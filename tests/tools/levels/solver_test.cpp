#include "rules/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <thread>
#include <filesystem>
#include <map>
#include <set>

#include "rules/deal_random.h"
#include "rules/packed_board.h"
#include "level_files.h"
#include "tap_board.h"

namespace gt {
namespace {

using testing_support::kLargeUnsolvable;
using testing_support::kSmallUnsolvable;
using testing_support::numbered;
using testing_support::board_of;
using testing_support::replay;

TEST(Solver, SolutionsOfShippedLevelsReplayToAWonBoardByTaps) {
  const std::filesystem::path dir = std::filesystem::path(GT_ASSETS_DIR) / "Level";
  int replayed = 0;
  for (int n = 1; std::filesystem::exists(dir / ("Level" + std::to_string(n) + ".json")); n += 37) {
    std::string error;
    const auto level = read_level_file(dir / ("Level" + std::to_string(n) + ".json"), &error);
    ASSERT_TRUE(level) << error;
    const SolveResult r = solve(*level);
    ASSERT_TRUE(r.solved) << "Level" << n;
    Board board = board_of(tube_states(*level));
    EXPECT_TRUE(replay(board, r.moves)) << "Level" << n << ": a move is not a legal lift and drop";
    EXPECT_TRUE(board.won()) << "Level" << n;
    ++replayed;
  }
  EXPECT_GT(replayed, 10);
}

// Plain breadth-first search over boards as tapped, without pruning or merging of tube
// orders: the reference for the shortest solution length of small deals.
std::optional<int> reference_shortest(const std::vector<TubeState>& start) {
  using Key = std::vector<std::vector<int32_t>>;
  auto key_of = [](const std::vector<TubeState>& t) {
    Key k;
    for (const auto& s : t) k.push_back(s.balls);
    return k;
  };
  std::map<Key, int> depth;
  std::deque<std::vector<TubeState>> queue{start};
  depth[key_of(start)] = 0;
  while (!queue.empty()) {
    const std::vector<TubeState> cur = queue.front();
    queue.pop_front();
    const int d = depth[key_of(cur)];
    if (board_of(cur).won()) return d;
    for (const auto& a : cur) {
      for (const auto& b : cur) {
        if (a.id == b.id) continue;
        Board board = board_of(cur);
        if (board.tap(a.id).kind != Board::TapKind::lift ||
            board.tap(b.id).kind != Board::TapKind::drop) {
          continue;
        }
        std::vector<TubeState> next = cur;
        for (auto& t : next) {
          if (t.id == b.id) t.balls.push_back(next[static_cast<size_t>(a.id - 1)].balls.back());
        }
        next[static_cast<size_t>(a.id - 1)].balls.pop_back();
        if (depth.emplace(key_of(next), d + 1).second) queue.push_back(next);
      }
    }
  }
  return std::nullopt;
}

// Two or three colours of four balls shuffled into full tubes, then one or two empty tubes (by
// `seed`); the shuffle draws from `random_seed`.
std::vector<std::vector<int32_t>> small_deal(uint64_t seed, uint64_t random_seed) {
  DealRandom random(random_seed);
  const int colours = 2 + static_cast<int>(seed % 2);
  const int empties = 1 + static_cast<int>((seed / 2) % 2);
  std::vector<int32_t> balls;
  for (int c = 1; c <= colours; ++c) balls.insert(balls.end(), 4, c);
  random.shuffle(balls);
  std::vector<std::vector<int32_t>> deal;
  for (int t = 0; t < colours; ++t) deal.emplace_back(balls.begin() + 4 * t, balls.begin() + 4 * t + 4);
  for (int e = 0; e < empties; ++e) deal.emplace_back();
  return deal;
}

TEST(Solver, ShortestLengthAndSolvabilityMatchAPlainSearchOnSmallDeals) {
  int unsolvable = 0;
  int solvable = 0;
  for (uint64_t seed = 1; seed <= 120; ++seed) {
    const auto tubes = numbered(small_deal(seed, seed));

    const auto expected = reference_shortest(tubes);
    const SolveResult r = solve(tubes);
    ASSERT_EQ(r.solved, expected.has_value()) << "seed " << seed;
    if (expected) {
      ++solvable;
      EXPECT_TRUE(r.optimal);
      EXPECT_EQ(static_cast<int>(r.moves.size()), *expected) << "seed " << seed;
      Board board = board_of(tubes);
      EXPECT_TRUE(replay(board, r.moves));
      EXPECT_TRUE(board.won());
    } else {
      ++unsolvable;
      EXPECT_TRUE(r.unsolvable) << "a small deal is searched to the end";
    }
  }
  EXPECT_GT(solvable, 0);
  EXPECT_GT(unsolvable, 0);
}

// Every position reachable from a small deal, with its exact distance to a won board: the
// boards as tapped (no merging of tube orders), searched breadth first from the deal, then
// backwards from the won ones. -1 where no win is reachable.
struct Reachable {
  std::vector<std::vector<TubeState>> positions;
  std::vector<int> distance;
};

Reachable reachable_from(const std::vector<TubeState>& start) {
  using Key = std::vector<std::vector<int32_t>>;
  auto key_of = [](const std::vector<TubeState>& t) {
    Key k;
    for (const auto& s : t) k.push_back(s.balls);
    return k;
  };
  Reachable r;
  std::map<Key, size_t> index{{key_of(start), 0}};
  std::vector<std::vector<size_t>> before(1);  // positions one move before each
  r.positions.push_back(start);
  for (size_t i = 0; i < r.positions.size(); ++i) {
    for (size_t a = 0; a < start.size(); ++a) {
      for (size_t b = 0; b < start.size(); ++b) {
        if (a == b) continue;
        Board board = board_of(r.positions[i]);
        if (board.tap(r.positions[i][a].id).kind != Board::TapKind::lift ||
            board.tap(r.positions[i][b].id).kind != Board::TapKind::drop)
          continue;
        std::vector<TubeState> next = r.positions[i];
        next[b].balls.push_back(next[a].balls.back());
        next[a].balls.pop_back();
        const auto [it, added] = index.emplace(key_of(next), r.positions.size());
        if (added) {
          r.positions.push_back(next);
          before.emplace_back();
        }
        before[it->second].push_back(i);
      }
    }
  }
  r.distance.assign(r.positions.size(), -1);
  std::deque<size_t> queue;
  for (size_t i = 0; i < r.positions.size(); ++i) {
    if (board_of(r.positions[i]).won()) {
      r.distance[i] = 0;
      queue.push_back(i);
    }
  }
  while (!queue.empty()) {
    const size_t i = queue.front();
    queue.pop_front();
    for (size_t p : before[i]) {
      if (r.distance[p] >= 0) continue;
      r.distance[p] = r.distance[i] + 1;
      queue.push_back(p);
    }
  }
  return r;
}

PackedBoard packed(const std::vector<TubeState>& tubes) {
  PackedBoard board;
  for (size_t t = 0; t < tubes.size(); ++t)
    for (size_t s = 0; s < tubes[t].balls.size(); ++s)
      board.tubes[t] = static_cast<PackedTube>(board.tubes[t] | (tubes[t].balls[s] << (4 * s)));
  return board;
}

// Small deals of full tubes, and deals with a tube short of balls and its balls on a spare
// tube, so that many positions have a ball above another colour in its own colour's tube.
std::vector<std::vector<TubeState>> small_deals() {
  std::vector<std::vector<TubeState>> deals;
  for (uint64_t seed = 1; seed <= 24; ++seed) {
    auto deal = small_deal(seed, seed * 7919);
    if (seed % 3 == 0) {
      deal.back().push_back(deal.front().back());
      deal.front().pop_back();
    }
    deals.push_back(numbered(deal));
  }
  return deals;
}

// The bound against the exact distance at every solvable position reachable from `deals`;
// fails the test where it passes it or where the order of the tubes changes it.
struct BoundCheck {
  int positions = 0;
  int tight = 0;  // bound equal to the distance
  int full = 0;   // positions with no empty tube
};

BoundCheck check_bound(const std::vector<std::vector<TubeState>>& deals) {
  BoundCheck check;
  for (const auto& deal : deals) {
    const Reachable r = reachable_from(deal);
    const int n = static_cast<int>(deal.size());
    for (size_t i = 0; i < r.positions.size(); ++i) {
      if (r.distance[i] < 0) continue;
      PackedBoard board = packed(r.positions[i]);
      const int bound = moves_lower_bound(board, n);
      EXPECT_LE(bound, r.distance[i]) << "position " << i << " of a deal of " << n << " tubes";
      board.sort(n);
      EXPECT_EQ(moves_lower_bound(board, n), bound) << "the order of the tubes does not count";
      if (testing::Test::HasFailure()) return check;
      ++check.positions;
      check.tight += bound == r.distance[i];
      check.full += std::none_of(r.positions[i].begin(), r.positions[i].end(),
                                 [](const TubeState& t) { return t.balls.empty(); });
    }
  }
  return check;
}

// The lower bound the shortest search is steered by must never pass the real distance, or
// the first solution it takes need not be a shortest one.
TEST(Solver, TheMovesBoundNeverPassesTheExactDistance) {
  const BoundCheck check = check_bound(small_deals());
  EXPECT_GT(check.positions, 5000);
  EXPECT_GT(check.tight, check.positions / 10) << "the bound is not trivially low";
}

// Three or four colours dealt ball by ball into one tube more than there are colours, each
// ball into any tube with room, so most deals leave no tube empty and some colours have no
// tube of their own: their balls can only go where a tube is first emptied.
std::vector<std::vector<TubeState>> crowded_deals() {
  std::vector<std::vector<TubeState>> deals;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    DealRandom random(seed * 104729);
    const int colours = 3 + static_cast<int>(seed % 2);
    std::vector<int32_t> balls;
    for (int c = 1; c <= colours; ++c) balls.insert(balls.end(), 4, c);
    random.shuffle(balls);
    std::vector<std::vector<int32_t>> deal(static_cast<size_t>(colours + 1));
    for (int32_t b : balls) {
      size_t t = random.below(static_cast<uint32_t>(deal.size()));
      while (deal[t].size() == static_cast<size_t>(kTubeCapacity)) t = (t + 1) % deal.size();
      deal[t].push_back(b);
    }
    deals.push_back(numbered(deal));
  }
  return deals;
}

// The same check on crowded boards, where the bound also counts the move that a colour
// without a tube of its own costs when every tube it could end in must first let one of its
// balls out. Without that move the bound is tight on too few of these.
TEST(Solver, TheMovesBoundNeverPassesTheExactDistanceOnCrowdedBoards) {
  const BoundCheck check = check_bound(crowded_deals());
  EXPECT_GT(check.positions, 40000);
  EXPECT_GT(check.full, check.positions / 2);
  EXPECT_GT(check.tight, check.positions * 19 / 20) << "the bound is not trivially low";
}

// Positions where the bound is exact only with that move counted: in each, colour 2 has no
// tube worth keeping (its one bottom ball has more 2s above another colour), and every tube
// it could end in, all but the ends of the other colours, holds a 2 that must leave first.
TEST(Solver, AColourWithNowhereToGoCostsAMoveMore) {
  struct Case {
    std::vector<std::vector<int32_t>> tubes;
    int distance;
  };
  const std::vector<Case> cases = {
      {{{2, 3, 2, 2}, {1, 1, 1, 1}, {3, 3}, {3, 2}}, 7},
      {{{3, 3, 3, 3}, {2, 1, 2, 2}, {1, 2}, {1, 1}}, 7},
      {{{2, 1, 2, 2}, {3, 2, 1, 1}, {3, 3, 3}, {1}}, 9},
  };
  for (const Case& c : cases) {
    const auto tubes = numbered(c.tubes);
    const Reachable r = reachable_from(tubes);
    ASSERT_EQ(r.distance[0], c.distance);
    EXPECT_EQ(moves_lower_bound(packed(tubes), static_cast<int>(tubes.size())), c.distance);
    const SolveResult s = solve(tubes);
    ASSERT_TRUE(s.solved && s.optimal);
    EXPECT_EQ(static_cast<int>(s.moves.size()), c.distance);
  }
}

// A hint is the first move of a shortest solution: from positions in play (not only deals),
// the solution has the exact length and its first move leaves one move less to go.
TEST(Solver, TheFirstMoveFromAnyPositionIsOnAShortestSolution) {
  int checked = 0;
  for (const auto& deal : small_deals()) {
    const Reachable r = reachable_from(deal);
    std::map<std::vector<std::vector<int32_t>>, int> distance;
    for (size_t i = 0; i < r.positions.size(); ++i) {
      std::vector<std::vector<int32_t>> key;
      for (const auto& t : r.positions[i]) key.push_back(t.balls);
      distance[key] = r.distance[i];
    }
    for (size_t i = 0; i < r.positions.size(); i += 5) {
      const SolveResult s = solve(r.positions[i]);
      if (r.distance[i] < 0) {
        EXPECT_TRUE(s.unsolvable);
        continue;
      }
      ASSERT_TRUE(s.solved && s.optimal);
      ASSERT_EQ(static_cast<int>(s.moves.size()), r.distance[i]);
      if (s.moves.empty()) continue;
      Board board = board_of(r.positions[i]);
      ASSERT_TRUE(replay(board, {s.moves.front()}));
      std::vector<std::vector<int32_t>> after;
      for (const auto& t : r.positions[i]) after.push_back(t.balls);
      const Move m = s.moves.front();  // tubes are numbered 1..n
      after[static_cast<size_t>(m.to_id - 1)].push_back(after[static_cast<size_t>(m.from_id - 1)].back());
      after[static_cast<size_t>(m.from_id - 1)].pop_back();
      EXPECT_EQ(distance.at(after), r.distance[i] - 1);
      ++checked;
    }
  }
  EXPECT_GT(checked, 1000);
}

TEST(Solver, ProvesKnownDealsUnsolvable) {
  for (const auto* deal : {&kSmallUnsolvable, &kLargeUnsolvable}) {
    for (bool shortest : {true, false}) {
      SolveOptions options;
      options.shortest = shortest;
      const SolveResult r = solve(numbered(*deal), options);
      EXPECT_FALSE(r.solved);
      EXPECT_TRUE(r.unsolvable);
      EXPECT_TRUE(r.moves.empty());
      EXPECT_GT(r.positions, 1u) << "more than the start was searched";
    }
  }
}

// A search spread over many short slices (as the single-threaded browser build runs it, a
// few milliseconds a frame) ends with the result of one whole run: the same moves, the same
// verdict, including the fall-back from a too dear shortest search and the proof that a deal
// has no solution.
TEST(Solver, ASearchInSlicesEndsAsOneWholeRun) {
  const std::filesystem::path dir = std::filesystem::path(GT_ASSETS_DIR) / "Level";
  std::vector<std::pair<std::vector<TubeState>, SolveOptions>> cases;
  for (int n : {1, 250, 1200, 1999}) {
    std::string error;
    const auto level = read_level_file(dir / ("Level" + std::to_string(n) + ".json"), &error);
    ASSERT_TRUE(level) << error;
    cases.push_back({tube_states(*level), {}});
  }
  SolveOptions dear;
  dear.shortest_budget = 2000;
  cases.push_back({cases.back().first, dear});
  for (const auto* deal : {&kSmallUnsolvable, &kLargeUnsolvable}) cases.push_back({numbered(*deal), {}});

  int paused = 0;
  for (const auto& [tubes, options] : cases) {
    const SolveResult whole = solve(tubes, options);
    SolveJob job(tubes, options);
    int slices = 0;
    while (!job.run_for(50e-6)) ++slices;
    paused += slices > 0;
    const SolveResult& r = job.result();
    EXPECT_EQ(r.solved, whole.solved);
    EXPECT_EQ(r.unsolvable, whole.unsolvable);
    EXPECT_EQ(r.optimal, whole.optimal);
    EXPECT_EQ(r.moves, whole.moves);
    EXPECT_EQ(r.positions, whole.positions);
    EXPECT_TRUE(job.run_for(1.0)) << "a finished job stays finished";
  }
  EXPECT_GT(paused, 2) << "the larger searches were paused and resumed";
}

// The time limit and the time told count the search's slices, not the time between them:
// counted by the clock, the first 25 ms gap alone would end a search limited to 10 ms.
TEST(Solver, ATimeLimitCountsOnlyTheSlices) {
  std::string error;
  const auto level = read_level_file(std::filesystem::path(GT_ASSETS_DIR) / "Level" / "Level1999.json", &error);
  ASSERT_TRUE(level) << error;
  SolveOptions options;
  options.max_seconds = 0.010;
  SolveJob job(tube_states(*level), options);
  int gaps = 0;
  while (!job.run_for(0.0005)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ++gaps;
  }
  EXPECT_GE(gaps, 2) << "the search went on after gaps longer than its limit";
  EXPECT_LT(job.result().seconds, 0.025 * gaps) << "the gaps were not counted";
}

TEST(Solver, SolvesAPositionInPlayWithItsOwnTubeIds) {
  // Mid-level: tube ids in any order, one tube already complete, the extra tube (15) added.
  const std::vector<TubeState> tubes = {
      {9, {1, 2, 1}}, {4, {2, 2, 1}}, {15, {}}, {2, {3, 3, 3, 3}}, {7, {1, 2}}};
  const SolveResult r = solve(tubes);
  ASSERT_TRUE(r.solved);
  EXPECT_TRUE(r.optimal);
  std::set<int32_t> ids = {9, 4, 15, 2, 7};
  for (const Move& m : r.moves) {
    EXPECT_TRUE(ids.contains(m.from_id));
    EXPECT_TRUE(ids.contains(m.to_id));
    EXPECT_NE(m.from_id, 2) << "a complete tube is never taken apart";
  }
  Board board = board_of(tubes);
  EXPECT_TRUE(replay(board, r.moves));
  EXPECT_TRUE(board.won());
}

TEST(Solver, AWonBoardNeedsNoMoves) {
  const SolveResult r = solve(numbered({{1, 1, 1, 1}, {}, {2, 2, 2, 2}}));
  EXPECT_TRUE(r.solved);
  EXPECT_TRUE(r.optimal);
  EXPECT_TRUE(r.moves.empty());
}

TEST(Solver, FallsBackToAGoodSolutionWhenTheShortestIsTooDear) {
  const std::filesystem::path file =
      std::filesystem::path(GT_ASSETS_DIR) / "Level" / "Level1999.json";
  std::string error;
  const auto level = read_level_file(file, &error);
  ASSERT_TRUE(level) << error;
  SolveOptions tight;
  tight.shortest_budget = 50;
  const SolveResult quick = solve(*level, tight);
  ASSERT_TRUE(quick.solved);
  EXPECT_FALSE(quick.optimal);
  const SolveResult best = solve(*level);
  ASSERT_TRUE(best.solved);
  EXPECT_TRUE(best.optimal);
  EXPECT_GE(quick.moves.size(), best.moves.size());
  Board board = board_of(tube_states(*level));
  EXPECT_TRUE(replay(board, quick.moves));
  EXPECT_TRUE(board.won());

  SolveOptions starved;
  starved.max_positions = 20;
  const SolveResult none = solve(*level, starved);
  EXPECT_FALSE(none.solved);
  EXPECT_FALSE(none.unsolvable) << "running out of budget proves nothing";
}

TEST(Solver, RefusesBoardsItCannotHold) {
  EXPECT_FALSE(solve(numbered({{1, 1, 1, 1, 1}})).error.empty());
  EXPECT_FALSE(solve(numbered({{0, 1}})).error.empty());
  EXPECT_FALSE(solve(numbered({{16}})).error.empty());
  EXPECT_FALSE(solve(numbered(std::vector<std::vector<int32_t>>(17))).error.empty());
}

TEST(Solver, TakesTheColoursOfThePaletteAndNoMore) {
  EXPECT_TRUE(solve(numbered({{kBallPaletteSize, kBallPaletteSize, kBallPaletteSize, kBallPaletteSize}, {}})).error.empty());
  EXPECT_FALSE(solve(numbered({{kBallPaletteSize + 1}, {}})).error.empty())
      << "the level reader refuses such a colour, so the solver does too";
}

}  // namespace
}  // namespace gt
