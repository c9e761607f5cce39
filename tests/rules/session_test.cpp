// The per-level rules beside the board: the aids once a level, the undo allowance, the colours
// the removal may take.

#include "rules/session.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace gt {
namespace {

// The revision must rise when something changes and stay equal when nothing does, so the last
// value seen is kept before each step that is judged.
TEST(Session, EachAidCountsOnceAndANewLevelStartsAfresh) {
  Session s;
  EXPECT_FALSE(s.colour_removed());
  EXPECT_FALSE(s.tube_added());
  EXPECT_EQ(s.undo_left(), Session::kUndoAllowance);

  uint64_t seen = s.revision();
  s.use_extra_tube();
  EXPECT_TRUE(s.tube_added());
  EXPECT_FALSE(s.colour_removed()) << "the aids are counted apart";
  EXPECT_GT(s.revision(), seen);
  seen = s.revision();
  s.use_extra_tube();
  EXPECT_EQ(s.revision(), seen) << "a second use changes nothing";
  s.use_colour_removal();
  EXPECT_TRUE(s.colour_removed());
  EXPECT_GT(s.revision(), seen);
  // One undo is spent so that the full allowance after start() proves a reset and not merely an
  // untouched count.
  ASSERT_TRUE(s.spend_undo());

  seen = s.revision();
  s.start();
  EXPECT_GT(s.revision(), seen);
  EXPECT_FALSE(s.colour_removed());
  EXPECT_FALSE(s.tube_added());
  EXPECT_EQ(s.undo_left(), Session::kUndoAllowance);
}

TEST(Session, TheUndoAllowanceRunsOutAndARefillMakesItWhole) {
  Session s;
  // `left` is the count expected after each spend, so the loop spends exactly kUndoAllowance times
  // and ends at 0.
  for (int32_t left = Session::kUndoAllowance - 1; left >= 0; --left) {
    const uint64_t before = s.revision();
    ASSERT_TRUE(s.spend_undo());
    EXPECT_EQ(s.undo_left(), left);
    EXPECT_GT(s.revision(), before);
  }
  const uint64_t empty = s.revision();
  EXPECT_FALSE(s.spend_undo()) << "none left: nothing is spent";
  EXPECT_EQ(s.undo_left(), 0);
  EXPECT_EQ(s.revision(), empty);
  s.refill_undo();
  EXPECT_EQ(s.undo_left(), Session::kUndoAllowance);
  EXPECT_GT(s.revision(), empty);
}

TEST(Session, TheRemovalMayTakeEachColourStandingInATubeNotComplete) {
  struct Case {
    const char* what;
    std::vector<std::vector<int32_t>> tubes;
    std::vector<int32_t> expected;  // in the board's order
  };
  // In the third case the full tube of 1s is passed over, the second tube gives 2 and 3, its
  // repeated 2 is dropped, and the last tube adds only 1 because 3 is already listed: {2, 3, 1}.
  const Case cases[] = {
      {"an empty board", {}, {}},
      {"every tube complete or empty", {{1, 1, 1, 1}, {}, {2, 2, 2, 2}}, {}},
      {"a complete tube's colour only where it also stands elsewhere",
       {{1, 1, 1, 1}, {2, 3, 2}, {3, 1}},
       {2, 3, 1}},
      {"each colour once", {{4, 4, 5}, {5, 4}, {4}}, {4, 5}},
      {"a tube of one colour but not full counts", {{6, 6}, {}}, {6}},
  };
  for (const Case& c : cases) {
    Board board(4);
    for (std::size_t i = 0; i < c.tubes.size(); ++i) board.place_tube(static_cast<int32_t>(i + 1), c.tubes[i]);
    // Eight places are more than the colours in any case here, so the span never cuts a result.
    // Only the first n entries are compared, as the rest are just the zero fill.
    std::array<int32_t, 8> out{};
    const int32_t n = Session::removable_colours(board, out);
    EXPECT_EQ(std::vector<int32_t>(out.begin(), out.begin() + n), c.expected) << c.what;
  }
  // A short span gets as many as fit.
  Board board(4);
  // Three colours meet a span of two: 1 and 2 are written, and the return value is the number
  // written, not the number found.
  board.place_tube(1, std::vector<int32_t>{1, 2, 3});
  std::array<int32_t, 2> two{};
  EXPECT_EQ(Session::removable_colours(board, two), 2);
  EXPECT_EQ(two, (std::array<int32_t, 2>{1, 2}));
}

}  // namespace
}  // namespace gt
