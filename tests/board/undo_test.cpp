/*
 * Plays real moves on a started board and checks what the undo button gives back, what it costs
 * and what happens when other input comes in between. Most checks compare the tubes with a known
 * or saved board after the presses. Timing matters, because a returned ball flies for 0.1 s: some
 * tests let it land first, others move or rebuild the board while it is in the air.
 */
#include <gtest/gtest.h>

#include "board/return_ball_controll.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

class Undo : public GameFixture {
 protected:
  // The last number in each list is the ball on top, so move(1, 3) takes the 2 and leaves [1,1,1]
  // in tube 1.
  void SetUp() override { start(1); }  // [1,1,1,2] [2,2,2,1] [] []
  ReturnBallControll& undo() { return *ReturnBallControll::instance; }
  std::string label() { return undo().ReturnBTN->node().find_in_children<Label>()->text(); }
  // Half a second outlasts the 0.1 s flight, so callers see a settled board. Tests that need the
  // ball in the air click the button themselves.
  void press_undo() {
    undo().ReturnBTN->click();
    wait(0.5f);
  }
  std::vector<std::vector<int>> board() {
    std::vector<std::vector<int>> out;
    for (int id = 1; id <= 4; ++id) out.push_back(balls(id));
    return out;
  }
};

TEST_F(Undo, MovesComeBackNewestFirstToTheStartingBoard) {
  auto start_board = board();
  move(1, 3);
  auto after_a = board();
  move(2, 1);  // completes tube 1
  move(2, 3);
  press_undo();
  EXPECT_EQ(balls(2), (std::vector<int>{2, 2, 2}));
  press_undo();  // takes the 1 out of the complete tube
  EXPECT_FALSE(tube(1)->_allBallsame());
  EXPECT_EQ(board(), after_a);
  press_undo();
  EXPECT_EQ(board(), start_board);
  for (Column* c : game().columnList)
    for (Ball* b : c->balls) {
      // The tube's list, the ball's own column number and its node's parent must agree after an
      // undo. Comparing the lists alone would miss a ball still attached to the wrong tube.
      EXPECT_EQ(b->IDcolumn, c->ID);
      EXPECT_EQ(b->node().parent(), &c->node());
    }
  EXPECT_TRUE(game().board.history().empty());
  EXPECT_FALSE(game().board.returning());
  press_undo();  // nothing left: costs nothing
  // Three undos took the allowance from 5 to 2, and the fourth press met an empty history.
  EXPECT_EQ(undo().ReturnValue(), 2);
}

TEST_F(Undo, AllowanceRunsOutThenARewardedVideoRefillsIt) {
  EXPECT_EQ(label(), "5");
  const std::vector<std::string> labels = {"4", "3", "2", "1", "+5"};
  for (const std::string& want : labels) {
    move(1, 3);
    press_undo();
    EXPECT_EQ(label(), want);
  }
  EXPECT_FALSE(undo().ReturnBTNimage->active_self());
  EXPECT_TRUE(undo().ReturnBTNvideoicon->active_self());

  move(1, 3);
  ads().set_ready(FullScreenAd::Rewarded, true);
  ads().take_shown();
  undo().ReturnBTN->click();
  EXPECT_EQ(ads().take_shown(), std::vector<std::string>{"rewarded"});
  EXPECT_EQ(balls(3), std::vector<int>{2}) << "the asking press moves nothing";
  EXPECT_EQ(label(), "+5");
  ASSERT_TRUE(ads().finish());
  frames(1);
  EXPECT_EQ(label(), "5");
  EXPECT_TRUE(undo().ReturnBTNimage->active_self());
  EXPECT_FALSE(undo().ReturnBTNvideoicon->active_self());
  press_undo();
  EXPECT_TRUE(balls(3).empty()) << "the next press returns the next move";
}

TEST_F(Undo, ALiftedBallIsPutBackBeforeItsOwnMoveIsUndone) {
  move(1, 3);
  tap_tube(3);  // lift the ball just moved
  ASSERT_NE(game().Ballchoise, nullptr);
  press_undo();
  EXPECT_EQ(game().Ballchoise, nullptr);
  EXPECT_TRUE(balls(3).empty());
  EXPECT_EQ(balls(1), (std::vector<int>{1, 1, 1, 2}));
  int count = 0;
  // Tubes 1 and 2 start with four balls each, so a ball put back twice gives more than 8 and a
  // lost one fewer.
  for (Column* c : game().columnList) count += static_cast<int>(c->balls.size());
  EXPECT_EQ(count, 8) << "every ball is in exactly one tube";
}

TEST_F(Undo, UndoWithAnotherBallLiftedCannotOverfillItsSource) {
  move(1, 3);     // t1 [1,1,1], t3 [2]
  tap_tube(1);    // lift a 1 from t1: the return of the 2 goes to t1
  press_undo();
  EXPECT_EQ(game().Ballchoise, nullptr);
  EXPECT_EQ(balls(1), (std::vector<int>{1, 1, 1, 2}));
  for (Column* c : game().columnList) EXPECT_LE(c->balls.size(), 4u);
}

TEST_F(Undo, ARebuildWhileABallFliesBackKeepsTheNewBoardWhole) {
  move(1, 3);
  undo().ReturnBTN->click();  // the ball is now in the air for 0.1 s
  ASSERT_NE(undo().ball_in_flight(), nullptr);
  game().Runlevel();
  wait(0.5f);
  EXPECT_EQ(undo().ball_in_flight(), nullptr);
  EXPECT_EQ(balls(1), (std::vector<int>{1, 1, 1, 2}));
  EXPECT_EQ(balls(2), (std::vector<int>{2, 2, 2, 1}));
  EXPECT_TRUE(balls(3).empty());
  EXPECT_EQ(label(), "5");
  EXPECT_TRUE(game().board.history().empty());
  // A fresh move must leave exactly one entry: remains of the interrupted flight would show as a
  // longer history or a return still under way.
  move(1, 3);
  EXPECT_EQ(game().board.history().size(), 1u);
  EXPECT_FALSE(game().board.returning());
}

TEST_F(Undo, AMoveMadeWhileABallFliesBackIsUndoneToItsOwnSource) {
  move(1, 3);                 // the 2 from tube 1 onto tube 3
  undo().ReturnBTN->click();  // it flies back for 0.1 s
  tap_tube(2);
  tap_tube(4);  // a 1 from tube 2 onto tube 4 before the 2 lands
  ASSERT_NE(undo().ball_in_flight(), nullptr) << "the move was made while the ball flew";
  wait(0.5f);
  // The earlier click already took back the 2, so this press concerns the 1, which must go to tube
  // 2 and not to tube 1, where the first ball flew.
  press_undo();
  EXPECT_EQ(balls(1), (std::vector<int>{1, 1, 1, 2}));
  EXPECT_EQ(balls(2), (std::vector<int>{2, 2, 2, 1}));
  EXPECT_TRUE(balls(4).empty());
}

TEST_F(Undo, ARebuildAfterTheAllowanceRanOutShowsFiveAgain) {
  for (int i = 0; i < 5; ++i) {
    move(1, 3);
    press_undo();
  }
  ASSERT_EQ(label(), "+5");
  game().Runlevel();
  EXPECT_EQ(label(), "5");
  EXPECT_TRUE(undo().ReturnBTNimage->active_self());
  EXPECT_FALSE(undo().ReturnBTNvideoicon->active_self());
}

}  // namespace
}  // namespace gt::test
