#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "board/hint_controll.h"
#include "board/return_ball_controll.h"
#include "board/solver_worker.h"
#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "levels/level_asset.h"
#include "platform/assets/json.h"
#include "rules/solver.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

std::string hint_levels() { return std::string(GT_SOURCE_DIR) + "/tests/board/hint_levels"; }

// Moves of a shortest solution of `p`, or -1 when it has none.
int shortest(const SolverPosition& p) {
  std::vector<TubeState> tubes;
  for (int i = 0; i < p.tube_count; ++i) {
    const auto& t = p.tubes[static_cast<std::size_t>(i)];
    tubes.push_back({t.id, std::vector<int32_t>(t.colours.begin(), t.colours.begin() + t.count)});
  }
  SolveResult r = solve(tubes);
  EXPECT_TRUE(!r.solved || r.optimal);
  return r.solved ? static_cast<int>(r.moves.size()) : -1;
}

// The position after moving the top ball of `from` onto `to`, as the tap rule would.
SolverPosition after(SolverPosition p, int32_t from, int32_t to) {
  SolverPosition::Tube* a = nullptr;
  SolverPosition::Tube* b = nullptr;
  for (int i = 0; i < p.tube_count; ++i) {
    auto& t = p.tubes[static_cast<std::size_t>(i)];
    if (t.id == from) a = &t;
    if (t.id == to) b = &t;
  }
  EXPECT_TRUE(a && b && a->count > 0);
  if (!a || !b || a->count == 0) return p;
  b->colours[static_cast<std::size_t>(b->count++)] = a->colours[static_cast<std::size_t>(--a->count)];
  return p;
}

class Hint : public GameFixture {
 protected:
  HintControll& hint() { return *HintControll::instance; }
  void expect_shortest_first_move() {
    ASSERT_TRUE(hint().hint().has_value());
    const SolverPosition now = SolverPosition::of(game().board);
    const auto [from, to] = *hint().hint();
    EXPECT_EQ(shortest(after(now, from, to)), shortest(now) - 1) << from << " -> " << to;
  }
};

TEST_F(Hint, NamesTheFirstMoveOfAShortestSolutionAndLastsTwoSeconds) {
  start(3, hint_levels());
  hint().ShowHint();
  frames(1);
  expect_shortest_first_move();
  Column* source = game().column(hint().hint()->from);
  ASSERT_NE(source, nullptr);
  frames(8);
  EXPECT_GT(source->transform().local_scale().x, 1.01f) << "the source tube pulses";
  wait(2.1f);
  EXPECT_FALSE(hint().hint().has_value());
  EXPECT_FLOAT_EQ(source->transform().local_scale().x, 1.f) << "and stands still again";
}

TEST_F(Hint, CountsTheLiftedBallAsOnItsTubeAndFollowsABoardThatChangedMeanwhile) {
  start(2);
  tap_tube(1);
  ASSERT_TRUE(game().board.lifted().has_value());
  hint().ShowHint();
  frames(1);
  expect_shortest_first_move();

  // Asked, and the board changes in the very frame the answer comes: the answer about the old
  // board is thrown away and the hint is the new board's.
  Column* target = tube(4);
  ASSERT_NE(target, nullptr);
  glm::vec3 p = Camera::main()->world_to_screen_point(target->center(), Screen::size());
  hint().ShowHint();
  Input::main().inject_press(p.x, p.y);
  Input::main().inject_release(p.x, p.y);
  const SolverPosition asked = SolverPosition::of(game().board);
  frames(2);
  ASSERT_FALSE(SolverPosition::of(game().board) == asked) << "the tap moved a ball";
  expect_shortest_first_move();
}

TEST_F(Hint, ADeadEndIsToldAtOnceAndASolvableBoardIsNot) {
  start(3, hint_levels());
  EXPECT_FALSE(hint().dead_end_shown());
  move(1, 4);  // still solvable
  EXPECT_FALSE(hint().dead_end_shown());
  ReturnBallControll::instance->Return();
  wait(0.5f);
  move(2, 4);  // the 3 on the empty tube: no way out
  EXPECT_TRUE(hint().dead_end_shown());
  Node& undo = ReturnBallControll::instance->ReturnBTN->node();
  frames(8);
  EXPECT_GT(undo.transform().local_scale().x, 1.01f) << "undo pulses";
  hint().ShowHint();
  frames(1);
  EXPECT_FALSE(hint().hint().has_value()) << "no move to show";
  EXPECT_FALSE(hint().HintBTN->interactable()) << "nor a hint to ask for";
  EXPECT_FALSE(hint().HintBTN->click());
  ReturnBallControll::instance->Return();
  wait(0.5f);
  EXPECT_FALSE(hint().dead_end_shown());
  EXPECT_FLOAT_EQ(undo.transform().local_scale().x, 1.f);
  EXPECT_TRUE(hint().HintBTN->interactable());
}

TEST(SolverWorker, AnswersEachJobWithTheSerialItWasAskedWith) {
  Board board;
  const int32_t dead[4][4] = {{1, 1, 1, 2}, {3, 3, 2, 0}, {1, 3, 2, 2}, {3, 0, 0, 0}};
  const int32_t counts[4] = {4, 3, 4, 1};
  for (int i = 0; i < 4; ++i) board.place_tube(i + 1, std::span<const int32_t>(dead[i], counts[i]));
  SolverWorker worker;
  const SolverPosition p = SolverPosition::of(board);
  worker.request(SolverWorker::Job::kDeadEnd, p, 7, 1.0);
  worker.request(SolverWorker::Job::kHint, p, 8, 1.0);
  worker.wait_idle();
  std::optional<SolverWorker::Answer> first = worker.take(), second = worker.take();
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(worker.take().has_value());
  EXPECT_EQ(first->job, SolverWorker::Job::kHint);
  EXPECT_EQ(first->serial, 8u);
  EXPECT_FALSE(first->has_move);
  EXPECT_EQ(second->serial, 7u);
  EXPECT_TRUE(second->decided);
  EXPECT_FALSE(second->solvable);
}

// The start of a shipped level as the worker takes it.
SolverPosition level_position(int n) {
  const std::string name = "Level" + std::to_string(n) + ".json";
  std::ifstream file(std::filesystem::path(GT_ASSETS_DIR) / "Level" / name);
  std::string error;
  const auto level = parse_level_asset(Json::parse(file), name, &error);
  EXPECT_TRUE(level) << error;
  SolverPosition p;
  for (const TubeState& t : tube_states(*level)) {
    SolverPosition::Tube& out = p.tubes[static_cast<std::size_t>(p.tube_count++)];
    out.id = t.id;
    for (int32_t c : t.balls) out.colours[static_cast<std::size_t>(out.count++)] = c;
  }
  return p;
}

// Without a thread (the browser build) the searches go on a slice at each take(): the
// answers that arrive are those of a whole search, hint first, each with its serial, and a
// newer request of a job replaces its search under way, so no answer about an older board
// comes.
TEST(SolverWorker, InSlicesAnswersAsAWholeSearchDoes) {
  const SolverPosition hard = level_position(1999), other = level_position(1200);
  const SolverWorker::Answer hint = SolverWorker::solve_now(SolverWorker::Job::kHint, hard, 5.0);
  const SolverWorker::Answer dead = SolverWorker::solve_now(SolverWorker::Job::kDeadEnd, hard, 5.0);
  ASSERT_TRUE(hint.decided && hint.has_move && dead.decided);

  SolverWorker worker(false);
  worker.request(SolverWorker::Job::kDeadEnd, other, 1, 5.0);
  worker.request(SolverWorker::Job::kHint, other, 2, 5.0);
  // A frame passes; then newer requests about the board as it is now.
  std::vector<SolverWorker::Answer> got;
  while (auto a = worker.take()) got.push_back(*a);
  worker.request(SolverWorker::Job::kDeadEnd, hard, 3, 5.0);
  worker.request(SolverWorker::Job::kHint, hard, 4, 5.0);
  int takes = 0;
  for (; got.size() < 2 && takes < 100000; ++takes)
    while (auto a = worker.take()) got.push_back(*a);
  // Whatever arrived before the newer requests is about the other board; drop it as the game does.
  std::erase_if(got, [](const SolverWorker::Answer& a) { return a.serial < 3; });
  for (; got.size() < 2 && takes < 100000; ++takes)
    while (auto a = worker.take()) {
      EXPECT_GE(a->serial, 3u) << "an answer about a replaced request";
      got.push_back(*a);
    }
  ASSERT_EQ(got.size(), 2u);
  EXPECT_GT(takes, 1) << "the search was spread over several takes";
  EXPECT_EQ(got[0].job, SolverWorker::Job::kHint);
  EXPECT_EQ(got[0].serial, 4u);
  EXPECT_EQ(got[0].has_move, hint.has_move);
  EXPECT_EQ(got[0].from, hint.from);
  EXPECT_EQ(got[0].to, hint.to);
  EXPECT_EQ(got[0].optimal, hint.optimal);
  EXPECT_EQ(got[1].serial, 3u);
  EXPECT_EQ(got[1].decided, dead.decided);
  EXPECT_EQ(got[1].solvable, dead.solvable);
}

SolverPosition after_move(SolverPosition p, int32_t from, int32_t to) {
  SolverPosition::Tube* a = nullptr;
  SolverPosition::Tube* b = nullptr;
  for (int32_t i = 0; i < p.tube_count; ++i) {
    if (p.tubes[static_cast<std::size_t>(i)].id == from) a = &p.tubes[static_cast<std::size_t>(i)];
    if (p.tubes[static_cast<std::size_t>(i)].id == to) b = &p.tubes[static_cast<std::size_t>(i)];
  }
  EXPECT_TRUE(a && b && a->count > 0);
  b->colours[static_cast<std::size_t>(b->count++)] = a->colours[static_cast<std::size_t>(--a->count)];
  a->colours[static_cast<std::size_t>(a->count)] = 0;
  return p;
}

size_t shortest_length(const SolverPosition& p) {
  std::vector<TubeState> tubes;
  for (int32_t i = 0; i < p.tube_count; ++i) {
    const SolverPosition::Tube& t = p.tubes[static_cast<std::size_t>(i)];
    tubes.push_back({t.id, std::vector<int32_t>(t.colours.begin(), t.colours.begin() + t.count)});
  }
  const SolveResult r = solve(tubes);
  EXPECT_TRUE(r.optimal);
  return r.moves.size();
}

// A player who follows the hints asks again where the last shortest solution goes on: its
// next move is told without a search and is still the first move of a shortest solution; the
// warning check on such a board knows it solvable; a board off that solution is searched.
TEST(SolverWorker, HintsAlongTheLastSolutionNeedNoNewSearch) {
  for (const bool threaded : {true, false}) {
    SolverWorker worker(threaded);
    uint64_t serial = 0;
    auto ask = [&](SolverWorker::Job job, const SolverPosition& p) {
      worker.request(job, p, ++serial, 5.0);
      worker.wait_idle();
      std::optional<SolverWorker::Answer> a = worker.take();
      EXPECT_TRUE(a && a->serial == serial);
      return a.value_or(SolverWorker::Answer{});
    };
    SolverPosition p = level_position(1429);
    const SolverWorker::Answer first = ask(SolverWorker::Job::kHint, p);
    ASSERT_TRUE(first.has_move && first.optimal);
    EXPECT_GT(first.seconds, 0.0) << "the first hint of a level is searched";
    size_t left = shortest_length(p);
    p = after_move(p, first.from, first.to);
    for (int step = 0; step < 3; ++step) {
      const SolverWorker::Answer next = ask(SolverWorker::Job::kHint, p);
      ASSERT_TRUE(next.has_move && next.optimal);
      EXPECT_EQ(next.seconds, 0.0) << "step " << step << " was searched again";
      const SolverPosition then = after_move(p, next.from, next.to);
      EXPECT_EQ(shortest_length(then) + 2, left) << "step " << step;
      --left;
      p = then;
      const SolverWorker::Answer check = ask(SolverWorker::Job::kDeadEnd, p);
      EXPECT_TRUE(check.decided && check.solvable);
      EXPECT_EQ(check.seconds, 0.0);
    }
    const SolverPosition elsewhere = level_position(1200);
    const SolverWorker::Answer fresh = ask(SolverWorker::Job::kHint, elsewhere);
    const SolverWorker::Answer whole = SolverWorker::solve_now(SolverWorker::Job::kHint, elsewhere, 5.0);
    EXPECT_GT(fresh.seconds, 0.0);
    EXPECT_EQ(fresh.from, whole.from);
    EXPECT_EQ(fresh.to, whole.to);
  }
}

}  // namespace
}  // namespace gt::test
