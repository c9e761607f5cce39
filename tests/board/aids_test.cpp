/*
 * Tests the two aids, the extra tube and the removal of a colour, on small boards kept for these
 * tests. A test starts a level, uses an aid through its buttons or by a direct call, then checks
 * the tubes, the controls and, for the removal, the undo history. Boards are compared as lists of
 * colours per tube, in the order of the game's column list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "board/layout3d.h"
#include "board/return_ball_controll.h"
#include "panels/skill_panel.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "services/ad_manager.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

// tests/board/aid_levels: 1 = 4 tubes [1112][2221][][]; 2 = 9 tubes; 3 = 6 tubes;
// 4 = [1213][2231][331][2][]; 5 = [22][1111][22][]; 6 = [2345][1111][3452][4523][5234][][].
class Aids : public GameFixture {
 protected:
  void start_aids(int level) { start(level, std::string(GT_SOURCE_DIR) + "/tests/board/aid_levels"); }
  Button& button(const char* name) {
    Node* n = app->scenes().active()->find(name);
    EXPECT_NE(n, nullptr) << name;
    return *n->get<Button>();
  }
  /// The slot a ball stands at, from its height in its tube (build and move slots differ by
  /// a hair).
  static int slot_of(const Column& tube, const Ball& ball) {
    // Height above the first slot divided by 0.27: a ball 0.54 up is in slot 2, and the rounding
    // takes up the small difference between build and move slots.
    const float y = ball.transform().local_position().y - tube.built_slot(0).y;
    return static_cast<int>(std::lround(y / 0.27f));
  }
  bool shown(const char* name) { return app->scenes().active()->find(name)->active_in_hierarchy(); }
  /// The extra tube through its table: open it, confirm, and let the table close.
  void grant_through_table() {
    ASSERT_TRUE(button("AddcolumnBTN").click());
    frames(1);
    ASSERT_TRUE(shown("Moretubetab"));
    ASSERT_TRUE(button("AddColumn").click());
    wait(0.5f);
  }
  std::vector<std::vector<int>> board() {
    std::vector<std::vector<int>> out;
    for (Column* c : game().columnList) out.push_back(balls(c->ID));
    return out;
  }
};

TEST_F(Aids, TheExtraTubeGoesToTheLastRowNumberedAfterTheLevelsTubes) {
  struct Case {
    int level;
    int want_id;
    int want_row;  // 1 or 2
    std::size_t row_count;
    float spacing;
  };
  // Level 1 has four tubes, so the new one is number 5 and joins row 1. Level 2 has nine, so
  // number 10 becomes the fifth in row 2; level 3 has six, so number 7 becomes the third there.
  const Case cases[] = {{1, 5, 1, 5, 0.5f}, {2, 10, 2, 5, 0.5f}, {3, 7, 2, 3, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    start_aids(c.level);
    ads().set_ready(FullScreenAd::Rewarded, true);
    ASSERT_TRUE(button("AddcolumnBTN").click());
    frames(1);
    ASSERT_TRUE(button("AddColumn").click());
    // Checked between the click and the end of the video, because the grant must come from the
    // video leaving the screen.
    EXPECT_TRUE(tube(c.want_id) == nullptr) << "nothing before the video ends";
    ASSERT_TRUE(ads().finish());
    frames(1);
    Column* extra = tube(c.want_id);
    ASSERT_NE(extra, nullptr);
    Transform* row = c.want_row == 1 ? game().row1 : game().row2;
    EXPECT_EQ(extra->node().parent(), &row->node());
    EXPECT_EQ(row->node().child_count(), c.row_count);
    EXPECT_EQ(extra->node().sibling_index(), static_cast<int>(c.row_count) - 1) << "last in its row";
    EXPECT_FLOAT_EQ(row->node().get<Layout3d>()->spacing, c.spacing);
    EXPECT_TRUE(extra->_allBallsame()) << "an empty tube is done";
    EXPECT_EQ(game().columnList.back(), extra);
    EXPECT_FALSE(game().AddcolumnBTN->interactable());
    EXPECT_TRUE(game()._addcolumned());
    // The advert event is logged before the video is shown, so it comes ahead of the event for the
    // tube.
    EXPECT_EQ(event_names(), std::vector<std::string>({"show_reward", "AddColumn_" + std::to_string(c.level)}));
    // The new tube takes balls like any other.
    const int from = game().columnList.front()->ID;
    move(from, c.want_id);
    EXPECT_EQ(balls(c.want_id).size(), 1u);
    // Drops this game so that the next level starts with a new one.
    app.reset();
  }
}

TEST_F(Aids, OneTubeALevelAndEveryBuildOffersItAgain) {
  start_aids(1);
  // With neither kind of advert ready, ShowRewardVideo calls back with false, and the tube is
  // expected even so.
  grant_through_table();  // no advert at all: granted all the same, after the notice
  EXPECT_FALSE(shown("Moretubetab")) << "the confirm put the table away";
  ASSERT_EQ(game().columnList.size(), 5u);
  EXPECT_FALSE(button("AddcolumnBTN").click()) << "the control is locked";
  // A direct call goes past the locked button, so AddColumn itself has to refuse the second tube.
  game().AddColumn();  // a second callback in the same level
  frames(1);
  EXPECT_EQ(game().columnList.size(), 5u);

  game().Runlevel();
  frames(1);
  EXPECT_EQ(game().columnList.size(), 4u) << "the extra tube went back to the pool";
  EXPECT_TRUE(game().AddcolumnBTN->interactable());
  EXPECT_FALSE(game()._addcolumned());
  grant_through_table();
  EXPECT_EQ(game().columnList.size(), 5u);
}

TEST_F(Aids, NoTubeWhileTheAdvertClockRunsOrInTestModeAtOnce) {
  start_aids(1);
  // The 40 s advert clock runs from the start; a video asked for meanwhile, with only an
  // interstitial to stand in for it, is refused without a callback.
  ads().set_ready(FullScreenAd::Interstitial, true);
  grant_through_table();
  EXPECT_EQ(game().columnList.size(), 4u);
  EXPECT_TRUE(game().AddcolumnBTN->interactable());
  EXPECT_FALSE(game()._addcolumned());

  // Test mode is looked at before the advert clock, so the same clicks that were just refused now
  // grant the tube.
  AdManager::instance->testAds = true;
  grant_through_table();
  EXPECT_EQ(game().columnList.size(), 5u);
}

TEST_F(Aids, TheTablesOpenAndCloseOverTheOverlay) {
  start_aids(1);
  EXPECT_FALSE(shown("Moretubetab"));
  EXPECT_FALSE(shown("Removeballtable"));
  ASSERT_TRUE(button("OpenRemoveBallTable").click());
  frames(1);
  EXPECT_TRUE(shown("Removeballtable"));
  ASSERT_TRUE(button("CloseRemoveBall").click());
  wait(0.5f);
  EXPECT_FALSE(shown("Removeballtable"));
  EXPECT_TRUE(game()._playing);
  ASSERT_TRUE(button("AddcolumnBTN").click());
  frames(1);
  EXPECT_TRUE(shown("Moretubetab"));
  ASSERT_TRUE(button("CloseMoretube").click());
  wait(0.5f);
  EXPECT_FALSE(shown("Moretubetab"));
}

TEST_F(Aids, TheRemovalClosesTheStacksUpAndTheNextDropLandsOnTop) {
  start_aids(4);  // [1213] [2231] [331] [2] []
  move(4, 5);     // recorded moves, one of them undone
  move(5, 4);
  // Takes back the second move only: the ball of colour 2 is in tube 5 again and one move stays in
  // the history, which gives the removal something to clear.
  ReturnBallControll::instance->Return();
  wait(0.5f);
  ASSERT_EQ(ReturnBallControll::instance->ReturnValue(), 4);
  ASSERT_FALSE(game().board.history().empty());
  const auto before = board();

  game().RemoveBall();
  wait(0.5f);
  ASSERT_TRUE(game()._removeballed());
  // The test does not know which colour will go, so it looks for the one of 1 to 3 that no tube
  // holds any more.
  int gone = 0;
  for (int colour : {1, 2, 3}) {
    bool any = false;
    for (auto& t : board())
      for (int b : t) any = any || b == colour;
    if (!any) gone = colour;
  }
  ASSERT_NE(gone, 0) << "one colour left the board";
  for (std::size_t i = 0; i < before.size(); ++i) {
    // The expected tube is the old one without the lost colour: with 1 gone, [1213] becomes [23].
    std::vector<int> want;
    for (int b : before[i])
      if (b != gone) want.push_back(b);
    EXPECT_EQ(board()[i], want) << "tube " << i + 1 << " keeps its other balls in order";
  }
  for (Column* t : game().columnList)
    for (std::size_t i = 0; i < t->balls.size(); ++i)
      EXPECT_EQ(slot_of(*t, *t->balls[i]), static_cast<int>(i))
          << "tube " << t->ID << ": ball " << i << " stands on its slot, no gap under it";
  EXPECT_TRUE(game().board.history().empty()) << "nothing to undo after a removal";
  EXPECT_EQ(ReturnBallControll::instance->ReturnValue(), ReturnBallControll::kAllowance);
  EXPECT_FALSE(button("OpenRemoveBallTable").interactable()) << "used for this level";

  // A ball dropped onto a tube that lost balls lands on its top, not inside it.
  Column* from = nullptr;
  Column* onto = nullptr;
  // Takes the first pair with equal top colours and room for one more ball. Whichever colour went,
  // there is such a pair: with 1 gone, [23] can drop its 3 onto [223].
  for (Column* a : game().columnList)
    for (Column* b : game().columnList)
      if (!from && a != b && !a->balls.empty() && !b->balls.empty() && b->balls.size() < 4 &&
          a->balls.back()->ID == b->balls.back()->ID) {
        from = a;
        onto = b;
      }
  ASSERT_NE(onto, nullptr);
  const std::size_t height = onto->balls.size();
  move(from->ID, onto->ID);
  ASSERT_EQ(onto->balls.size(), height + 1);
  for (std::size_t i = 0; i < onto->balls.size(); ++i) EXPECT_EQ(slot_of(*onto, *onto->balls[i]), static_cast<int>(i));

  const auto after = board();
  game().RemoveBall();
  EXPECT_EQ(board(), after) << "a second removal in the level does nothing";
}

TEST_F(Aids, TheRemovalPicksAnyColourStillToSortNeverACompleteOne) {
  start_aids(6);  // colour 1 complete in tube 2; colours 2..5 mixed
  std::set<int> picked;
  // If the four colours are equally likely, the chance that 60 picks miss a given one is (3/4)^60,
  // about 3 in 100 million.
  for (int run = 0; run < 60; ++run) {
    std::array<int32_t, 16> colours{};
    // Five colours are on the board, but colour 1 already fills tube 2, which leaves four to
    // choose from.
    ASSERT_EQ(Session::removable_colours(game().board, colours), 4);
    game().RemoveBall();
    // Stays 0 when no colour has left the board; that 0 would then enter the set and fail the
    // final comparison.
    int gone = 0;
    for (int colour = 1; colour <= 5; ++colour) {
      bool any = false;
      for (auto& t : board())
        for (int b : t) any = any || b == colour;
      if (!any) gone = colour;
    }
    picked.insert(gone);
    // Rebuilds the same level, which brings the lost colour back and frees the aid for the next
    // run.
    game().Runlevel();
    frames(1);
  }
  EXPECT_EQ(picked, (std::set<int>{2, 3, 4, 5})) << "the largest colour id can go too";
}

TEST_F(Aids, ARemovalThatLeavesEveryTubeDoneWinsOnce) {
  start_aids(5);  // [22] [1111] [22] []: only colour 2 is still to sort
  const int level = Preferences::main().get_int("jsud", 0);
  // Takes both halves of colour 2 and leaves [] [1111] [] []. Every tube is then empty or
  // complete, so the level is won without a move.
  game().RemoveBall();
  frames(1);
  for (Column* t : game().columnList) EXPECT_TRUE(t->_allBallsame()) << t->ID;
  EXPECT_FALSE(game()._playing);
  EXPECT_EQ(Preferences::main().get_int("jsud", 0), level + 1) << "one win, one level";

  // Nothing left to sort: the removal does nothing and stays unused.
  game().Runlevel();
  frames(1);
  game().RemoveBall();  // level 6 is built now: colour 1 complete, 2..5 mixed
  // Level 6 still has four mixed colours, so this removal finds one to take and counts as used.
  EXPECT_TRUE(game()._removeballed());
}

TEST_F(Aids, NothingToRemoveLeavesTheAidUnused) {
  start_aids(5);
  move(1, 3);  // [2] [1111] [222] []
  move(1, 3);  // [] [1111] [2222] []: won
  ASSERT_FALSE(game()._playing);
  std::array<int32_t, 16> colours{};
  // Both colours are complete after the two moves, so there is none left to offer.
  EXPECT_EQ(Session::removable_colours(game().board, colours), 0);
  game().RemoveBall();
  EXPECT_FALSE(game()._removeballed());
  // The whole board is compared, to show that a complete colour is not taken when nothing else is
  // left.
  EXPECT_EQ(board(), (std::vector<std::vector<int>>{{}, {1, 1, 1, 1}, {2, 2, 2, 2}, {}}));
}

}  // namespace
}  // namespace gt::test
