// The board's rules on their own, without an app: taps, completion and win checks, undo, the
// aids' operations and the level test check.

#include "rules/board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gt {
namespace {

using Kind = Board::TapKind;
using Tubes = std::vector<std::vector<int32_t>>;

// Tubes get the ids 1, 2, 3 and so on in list order. They are all placed before the first check,
// so that every check sees the whole board and each tube's done flag is set when a test begins.
Board make(const Tubes& tubes, int32_t capacity = 4) {
  Board board(capacity);
  for (std::size_t i = 0; i < tubes.size(); ++i)
    board.place_tube(static_cast<int32_t>(i + 1), tubes[i]);
  for (std::size_t i = 0; i < tubes.size(); ++i) board.check(static_cast<int32_t>(i + 1));
  return board;
}

// Colours run from the bottom of each tube to its top. A lifted ball belongs to no tube and is
// missing here, so tests ask for it through lifted().
Tubes colours(const Board& board) {
  Tubes out;
  for (const Board::Tube& t : board.tubes()) {
    out.emplace_back();
    for (const Board::Ball& b : t.balls()) out.back().push_back(b.colour);
  }
  return out;
}

// One row of the table: a starting board, the tubes tapped and the result. The kinds list needs
// one entry for each tap, since both are read by the same index, and the end position leaves out a
// ball still in the hand.
struct TapCase {
  const char* name;
  Tubes start;
  std::vector<int32_t> taps;
  std::vector<Kind> kinds;
  Tubes end;
  int32_t lifted_colour;  // 0: nothing lifted
  int32_t lifted_from;
};

// A refusal does two things in one tap: the held ball goes home and the tapped tube's top is
// lifted instead. With {1, 2} and {3, 1}, taps on 1 and 2 put the 2 back and leave the 1 from tube
// 2 in the hand.
TEST(BoardTap, FollowsTheRuleCaseByCase) {
  const std::vector<TapCase> cases = {
      {"lift the top", {{1, 2}, {}}, {1}, {Kind::lift}, {{1}, {}}, 2, 1},
      {"nothing on an empty tube", {{1}, {}}, {2}, {Kind::nothing}, {{1}, {}}, 0, 0},
      {"put back", {{1, 2}, {}}, {1, 1}, {Kind::lift, Kind::put_back}, {{1, 2}, {}}, 0, 0},
      {"drop on empty", {{1, 2}, {}}, {1, 2}, {Kind::lift, Kind::drop}, {{1}, {2}}, 0, 0},
      {"drop on its colour with one place left", {{2}, {2, 2, 2}}, {1, 2}, {Kind::lift, Kind::drop},
       {{}, {2, 2, 2, 2}}, 0, 0},
      {"another colour refuses and lifts the tapped top", {{1, 2}, {3, 1}}, {1, 2},
       {Kind::lift, Kind::refuse}, {{1, 2}, {3}}, 1, 2},
      {"a full tube refuses even its own colour", {{1, 2}, {2, 2, 2, 2}}, {1, 2},
       {Kind::lift, Kind::refuse}, {{1, 2}, {2, 2, 2}}, 2, 2},
      {"an unknown tube does nothing", {{1}}, {9}, {Kind::nothing}, {{1}}, 0, 0},
      {"a lifted ball goes home from the emptied source", {{1}, {2}}, {1, 1}, {Kind::lift, Kind::put_back},
       {{1}, {2}}, 0, 0},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    Board board = make(c.start);
    for (std::size_t i = 0; i < c.taps.size(); ++i) EXPECT_EQ(board.tap(c.taps[i]).kind, c.kinds[i]) << "tap " << i;
    EXPECT_EQ(colours(board), c.end);
    if (c.lifted_colour == 0) {
      EXPECT_FALSE(board.lifted());
    } else {
      ASSERT_TRUE(board.lifted());
      EXPECT_EQ(board.lifted()->colour, c.lifted_colour);
      EXPECT_EQ(board.lifted()->from, c.lifted_from);
    }
  }
}

// Lifts, put-backs and refusals change the hand but leave no history, so undo has only real moves
// to take back.
TEST(BoardTap, OnlyDropsAreRecordedWithTheirBallAndTubes) {
  Board board = make({{1, 1, 1, 2}, {2, 2, 2, 1}, {}, {}});
  board.tap(1);
  board.tap(1);  // put back
  board.tap(2);
  board.tap(1);  // refused, tube 1's 2 lifted
  EXPECT_TRUE(board.history().empty());
  const Board::Tap drop = board.tap(3);
  ASSERT_EQ(drop.kind, Kind::drop);
  EXPECT_EQ(drop.change.from, 1);
  EXPECT_EQ(drop.change.to, 3);
  EXPECT_EQ(drop.change.slot, 0);
  EXPECT_FALSE(drop.change.check.checked) << "a drop is checked when it lands";
  ASSERT_EQ(board.history().size(), 1u);
  // Balls are numbered from 0 in the order they were placed, so tube 1 holds balls 0 to 3 and its
  // top is ball 3.
  EXPECT_EQ(board.history()[0].ball, 3) << "the fourth ball placed";
  EXPECT_EQ(board.history()[0].from, 1);
  EXPECT_EQ(board.history()[0].to, 3);
}

// Separates the position from the flags. The won() query looks at where the balls are, while
// all_done() relies on flags that change only when a tube is checked. After a drop the caller has
// to call check() on the target once the ball lands, or the flag stays behind.
TEST(BoardCheck, CompletionFlagsWinCheckAndEffect) {
  Board board = make({{1, 1, 1, 1}, {2, 2, 2}, {2}});
  EXPECT_TRUE(board.tube(1)->done);
  EXPECT_FALSE(board.tube(2)->done);

  const Board::Tap lift = board.tap(1);
  EXPECT_FALSE(lift.change.check.done) << "lifting from a complete tube makes it incomplete";
  EXPECT_FALSE(lift.change.check.win_check);
  const Board::Tap back = board.tap(1);
  EXPECT_TRUE(back.change.check.complete) << "the completion effect plays again";
  EXPECT_TRUE(back.change.check.win_check);
  EXPECT_FALSE(back.change.check.won);

  board.tap(3);
  board.tap(2);  // the last move; the tube is not checked until it lands
  EXPECT_TRUE(board.won());
  EXPECT_FALSE(board.all_done()) << "tube 2's flag waits for its check";
  const Board::Check landed = board.check(2);
  EXPECT_TRUE(landed.complete);
  EXPECT_TRUE(landed.won);
}

// The tapped 2 is already in the hand when tube 1 is checked. So tube 1 counts as complete again,
// but no win check may run while a ball is held.
TEST(BoardCheck, ARefusalChecksTheSourceWithTheBallStillLifted) {
  Board board = make({{1, 1, 1, 1}, {}, {2}, {3}});
  board.tap(1);
  const Board::Tap refuse = board.tap(3);
  ASSERT_EQ(refuse.kind, Kind::refuse);
  EXPECT_TRUE(refuse.change.check.complete);
  EXPECT_FALSE(refuse.change.check.win_check);
  ASSERT_TRUE(refuse.relifted);
  EXPECT_EQ(refuse.relift.from, 3);
  EXPECT_TRUE(refuse.relift.check.done) << "the emptied tube is done, but a ball is lifted";
  EXPECT_FALSE(refuse.relift.check.win_check);
}

// A tube checked while the board is still being built can report a win that means nothing, because
// one complete tube is then the whole board. Wait until the last tube is placed before acting on
// it.
TEST(BoardCheck, TheWinCheckOfABuildSeesOnlyTheTubesPlacedSoFar) {
  Board board;
  board.place_tube(1, std::vector<int32_t>{1, 1, 1, 1});
  EXPECT_TRUE(board.check(1).won);
  board.place_tube(2, std::vector<int32_t>{2, 3});
  EXPECT_FALSE(board.check(2).win_check);
  EXPECT_FALSE(board.all_done());
}

// Undo has two halves: undo() sends the ball off and land() puts it in its tube. Until the
// landing, another undo is refused.
TEST(BoardUndo, ReturnsMovesNewestFirstToTheStartingBoard) {
  const Tubes start = {{1, 1, 1, 2}, {2, 2, 2, 1}, {}, {}};
  Board board = make(start);
  board.tap(1), board.tap(3);
  const Tubes after_a = colours(board);
  board.tap(2), board.tap(1);
  board.tap(2), board.tap(3);
  // The first undo has no expected board, hence the null pointer. The second must give the board
  // after the first move, and the third the starting one.
  for (const Tubes* want : {static_cast<const Tubes*>(nullptr), &after_a, &start}) {
    const Board::Undo u = board.undo();
    ASSERT_TRUE(u.started);
    EXPECT_FALSE(board.undo().started) << "refused while the ball is in the air";
    const Board::Landing l = board.land();
    ASSERT_TRUE(l.landed);
    EXPECT_EQ(l.tube, u.to);
    if (want) {
      EXPECT_EQ(colours(board), *want);
    }
  }
  EXPECT_FALSE(board.undo().started) << "nothing left";
  EXPECT_EQ(board.tube(1)->done, false);
}

// The moved 2 stands in the hand, not in tube 2, when undo is asked for. It is put back first, so
// that the move can then be reversed from the tube it ended in, and tube 2 counts as done once it
// is empty.
TEST(BoardUndo, ALiftedBallGoesHomeFirst) {
  Board board = make({{1, 1, 1, 2}, {}, {}});
  board.tap(1), board.tap(2);
  board.tap(2);  // the moved ball lifted again
  const Board::Undo u = board.undo();
  ASSERT_TRUE(u.started);
  ASSERT_TRUE(u.put_back);
  EXPECT_EQ(u.put_back->kind, Kind::put_back);
  EXPECT_EQ(u.from, 2);
  EXPECT_TRUE(u.leave_check.done);
  board.land();
  EXPECT_EQ(colours(board), (Tubes{{1, 1, 1, 2}, {}, {}}));
}

// Move A must leave the history when its undo starts. If it were taken off only at the landing,
// move B would by then be the newest entry and could be removed in its place.
TEST(BoardUndo, ADropWhileABallFliesBackIsUndoneToItsOwnSource) {
  Board board = make({{1, 1, 1, 2}, {3, 3, 3, 2}, {}, {}});
  board.tap(1), board.tap(3);  // move A: a 2 from tube 1 to 3
  board.undo();                // A's ball is in the air towards tube 1
  board.tap(2), board.tap(4);  // move B: a 2 from tube 2 to 4, before A lands
  board.land();
  board.undo();
  board.land();
  EXPECT_EQ(colours(board), (Tubes{{1, 1, 1, 2}, {3, 3, 3, 2}, {}, {}}));
}

// The hint reads the position only when the revision has moved: every step that changes
// what stands in the tubes, in the hand or in the air must move it.
TEST(BoardMoves, DropsCountUndosTakeBackAndARemovalKeepsTheCount) {
  // The steps build on each other on one board, so each expected count is the running total and
  // not the step's own.
  Board board = make({{1, 2}, {2}, {}, {1}});
  struct Step {
    std::vector<int32_t> taps;
    int32_t moves;
  } steps[] = {
      {{1, 1}, 0},  // lifted and put back
      {{1, 4}, 0},  // refused: the ball goes home and tube 4's top is lifted
      {{4}, 0},     // put back
      {{1, 2}, 1},  // 2 onto 2
      {{2, 3}, 2},  // 2 onto the empty tube
  };
  for (const Step& step : steps) {
    for (int32_t t : step.taps) board.tap(t);
    EXPECT_EQ(board.moves(), step.moves) << testing::PrintToString(step.taps);
  }
  ASSERT_TRUE(board.undo().started);
  // The count drops as soon as the undo starts, before the ball lands.
  EXPECT_EQ(board.moves(), 1);
  ASSERT_TRUE(board.land().landed);
  board.tap(2);
  board.tap(3);
  EXPECT_EQ(board.moves(), 2);
  // The removal forgets the history, not the moves made; undo then has nothing to take back.
  board.remove_colour(1);
  EXPECT_EQ(board.moves(), 2);
  EXPECT_FALSE(board.undo().started);
  EXPECT_EQ(board.moves(), 2);
  board.clear(4);
  EXPECT_EQ(board.moves(), 0);
}

TEST(BoardRevision, GrowsWithEveryChangeOfThePosition) {
  Board board = make({{1, 2}, {2}, {}});
  uint64_t seen = board.revision();
  // Remembers the newest number after each step, so every step has to raise the revision on its
  // own.
  const auto moved = [&](const char* step) {
    EXPECT_GT(board.revision(), seen) << step;
    seen = board.revision();
  };
  board.tap(1);
  moved("lift");
  board.tap(2);
  moved("drop");
  board.undo();
  moved("undo");
  board.land();
  moved("landing");
  board.add_tube();
  moved("extra tube");
  board.remove_colour(1);
  moved("removal");
  // Clearing raises the number too instead of starting again from 0. Otherwise a reader that
  // remembers an old revision could take a new board for the one it knows.
  board.clear(4);
  moved("clear");
}

TEST(BoardAids, AnExtraTubeIsNumberedAfterTheLast) {
  Board board = make({{1}, {2}, {}, {}, {}, {}});
  EXPECT_EQ(board.add_tube(), 7);
  EXPECT_TRUE(board.tube(7)->empty());
  // A result of 0 means there is no room left. It cannot be mistaken for a tube, as the numbering
  // here starts at 1.
  while (board.add_tube() != 0) {
  }
  EXPECT_EQ(static_cast<int>(board.tubes().size()), Board::kMaxTubes);
}

// Removal reaches balls wherever they are, in tubes or in the hand. It also empties the history,
// since recorded moves may name balls that no longer exist.
TEST(BoardAids, RemovingAColourClosesTheStacksAndReportsTheShifts) {
  Board board = make({{2, 1, 2, 3}, {1, 1, 3}, {3, 3}, {}});
  board.tap(1), board.tap(4);  // a 3 onto the empty tube: recorded
  board.tap(2);                // a 3 lifted from tube 2
  const Board::Removal r = board.remove_colour(3);
  EXPECT_EQ(colours(board), (Tubes{{2, 1, 2}, {1, 1}, {}, {}}));
  EXPECT_TRUE(r.lifted_removed);
  EXPECT_FALSE(board.lifted());
  // Two from tube 3, one from tube 4 and the lifted one.
  EXPECT_EQ(r.removed_balls().size(), 4u);
  EXPECT_TRUE(r.shifts().empty()) << "the 3s stood on top";
  EXPECT_TRUE(board.history().empty());
  EXPECT_FALSE(r.won);

  const Board::Removal ones = board.remove_colour(1);
  // Tube 1 is {2, 1, 2}: taking out the 1 lets the upper 2 fall from slot 2 to slot 1. Tube 2 held
  // only 1s, so nothing is left there to shift.
  ASSERT_EQ(ones.shifts().size(), 1u);
  EXPECT_EQ(ones.shifts()[0].tube, 1);
  EXPECT_EQ(ones.shifts()[0].from, 2);
  EXPECT_EQ(ones.shifts()[0].to, 1);
  EXPECT_EQ(colours(board), (Tubes{{2, 2}, {}, {}, {}}));
  EXPECT_EQ(ones.tube_checks().size(), 4u);
  // Tube 1 now holds two 2s, which is one colour but not a full tube.
  EXPECT_FALSE(ones.won);
  const Board::Removal twos = board.remove_colour(2);
  EXPECT_TRUE(twos.won) << "every tube empty";
  EXPECT_TRUE(board.won());
}

// Each colour present is counted over all tubes and compared with the capacity. Repeated ids are
// listed before the colour faults, one message for each id however many tubes share it, and id 0
// is exempt.
TEST(BoardTestCheck, FaultsOfTheBoardAsItStands) {
  struct Case {
    const char* name;
    Tubes tubes;
    std::vector<int32_t> ids;
    int32_t capacity;
    int32_t lift_from;  // 0: nothing lifted
    std::vector<std::string> faults;
  };
  const std::vector<Case> cases = {
      {"a sound board", {{1, 1, 2, 2}, {2, 2, 1, 1}, {}}, {1, 2, 3}, 4, 0, {}},
      {"the last colour is counted too", {{1, 1, 1, 1}, {2, 2, 2}}, {1, 2}, 4, 0,
       {"colour 2: 3 balls, a tube holds 4"}},
      {"against the capacity, not four", {{1, 1, 1}, {2, 2, 2, 2}}, {1, 2}, 3, 0,
       {"colour 2: 4 balls, a tube holds 3"}},
      {"an absent colour is not a fault", {{1, 1, 1, 1}, {3, 3, 3, 3}}, {1, 2}, 4, 0, {}},
      {"a lifted ball is in no tube", {{1, 1, 1, 1}, {2, 2, 2, 2}}, {1, 2}, 4, 1,
       {"colour 1: 3 balls, a tube holds 4"}},
      {"every repeated id once, and the count goes on", {{1, 1}, {1, 1}, {2}, {}, {}}, {3, 3, 3, 4, 4}, 4, 0,
       {"tube id 3 is used by more than one tube", "tube id 4 is used by more than one tube",
        "colour 2: 1 balls, a tube holds 4"}},
      {"unnumbered tubes may repeat", {{1, 1, 1, 1}, {}, {}}, {0, 0, 1}, 4, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Board board(c.capacity);
    // Placed by hand and not through make(), because the cases choose their own ids, repeats
    // included. The capacity case puts four balls into tubes that hold three, so placing does not
    // cut a stack to size.
    for (std::size_t i = 0; i < c.tubes.size(); ++i) board.place_tube(c.ids[i], c.tubes[i]);
    if (c.lift_from) board.tap(c.lift_from);
    EXPECT_EQ(board.faults(), c.faults);
  }
}

}  // namespace
}  // namespace gt
