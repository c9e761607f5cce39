/*
 * The tests play through GameFixture as a player would, by taps on tubes, and then look at the
 * tubes, the lifted ball, the move history and the sound cues. The lists of balls change with the
 * tap itself, while the drawn ball travels for a short time afterwards. Checks of contents can
 * therefore follow a tap directly, but checks of positions, and of the win, need a wait first. The
 * second group of tests taps or undoes while a ball is still moving.
 */
#include <gtest/gtest.h>

#include "board/return_ball_controll.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/button.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

class Moves : public GameFixture {
 protected:
  void SetUp() override {
    start(1);  // tubes: [1,1,1,2] [2,2,2,1] [] []
    // Drops the cues of the start, so the exact cue lists in the tests hold only what the taps
    // caused. Taking the cues empties them.
    audio().take_cues();
  }
  std::vector<std::string> cues() { return audio().take_cues(); }
};

TEST_F(Moves, LiftAndPutBackLeaveNoHistory) {
  tap_tube(1);
  ASSERT_NE(game().Ballchoise, nullptr);
  EXPECT_EQ(game().Ballchoise->ID, 2);
  // The lifted ball leaves the list of its tube at once, before it has moved on screen.
  EXPECT_EQ(balls(1), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(cues(), std::vector<std::string>{"ChooseBall"});
  wait(0.2f);
  EXPECT_NEAR(glm::distance(game().Ballchoise->transform().position(), tube(1)->Spaw->position()), 0.f, 1e-3f)
      << "the lifted ball hovers over its tube";
  tap_tube(1);
  EXPECT_EQ(game().Ballchoise, nullptr);
  EXPECT_EQ(balls(1), (std::vector<int>{1, 1, 1, 2}));
  EXPECT_EQ(cues(), std::vector<std::string>{"Datbong"});
  // Putting a ball back on its own tube is not a move, so an undo would find nothing to take back.
  EXPECT_TRUE(game().board.history().empty());
  wait(0.4f);
  // The ball is the fourth in the tube and belongs in slot 4, so slots are counted from 1 while
  // the vector of balls starts at 0.
  EXPECT_NEAR(tube(1)->balls.back()->transform().local_position().y,
              tube(1)->moved_slot(4).y, 1e-4f);
}

TEST_F(Moves, DropOnEmptyOrSameColourIsRecorded) {
  move(1, 3);  // the 2 onto the empty tube
  EXPECT_EQ(balls(3), std::vector<int>{2});
  EXPECT_EQ(balls(1), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(tube(3)->balls[0]->IDcolumn, 3);
  ASSERT_EQ(game().board.history().size(), 1u);
  EXPECT_EQ(game().board.history().back().from, 1);
  // The history names the ball in the rules' terms; ball_view leads from there to the ball on the
  // board, which must be the very one that now lies in tube 3.
  EXPECT_EQ(game().ball_view(game().board.history().back().ball), tube(3)->balls[0]);
  move(2, 1);  // the 1 onto the 1s with one free place: completes tube 1
  EXPECT_EQ(balls(1), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_TRUE(tube(1)->_allBallsame());
  EXPECT_TRUE(tube(1)->node().find_in_children<ParticleEffect>()->is_playing());
  auto heard = cues();
  // The pop is searched for among all cues since SetUp, because the two moves made sounds of their
  // own.
  EXPECT_NE(std::find(heard.begin(), heard.end(), "Phao"), heard.end());
}

// Level 9 deals as level 1 does, without the tutorial (which gives level 1's first tap to tube 1).
class MovesPastTheTutorial : public Moves {
 protected:
  // Replaces the SetUp of Moves without calling it, so level 1 is never started here.
  void SetUp() override {
    start(9);
    audio().take_cues();
  }
};

TEST_F(MovesPastTheTutorial, RefusedDropReturnsTheBallAndLiftsFromTheTappedTube) {
  tap_tube(2);  // lifts a 1
  // Takes away the cue of the first lift, so the next list shows what the refused drop alone
  // plays: the return first, then the new lift.
  cues();
  tap_tube(1);  // tube 1's top is 2: refused, and tube 1's 2 is lifted instead
  EXPECT_EQ(cues(), (std::vector<std::string>{"Datbong", "ChooseBall"}));
  EXPECT_EQ(balls(2), (std::vector<int>{2, 2, 2, 1}));
  ASSERT_NE(game().Ballchoise, nullptr);
  EXPECT_EQ(game().Ballchoise->IDcolumn, 1);
  EXPECT_EQ(game().Columnchoise, tube(1));
  // A refused drop records no move, although two balls changed their state.
  EXPECT_TRUE(game().board.history().empty());
}

// After the three moves the tubes hold [1,1,1,1] [2,2] [2,2] []. The 2 lifted from tube 3 cannot
// go into the full tube 1, so it returns home and tube 1 gives up its top ball.
TEST_F(Moves, FullTubeRefusesAndLiftsItsTop) {
  move(1, 3);
  move(2, 1);  // tube 1 is now 1,1,1,1
  move(2, 3);  // 2 onto 2
  tap_tube(3);  // lift a 2
  tap_tube(1);  // full: refused, and tube 1's top 1 is lifted
  EXPECT_EQ(balls(3), (std::vector<int>{2, 2}));
  ASSERT_NE(game().Ballchoise, nullptr);
  EXPECT_EQ(game().Ballchoise->ID, 1);
  EXPECT_FALSE(tube(1)->_allBallsame()) << "lifting from a complete tube makes it incomplete";
}

// Before the two taps at the end the tubes hold [1,1,1,1] [2] [2,2,2] []. The last 2 completes
// tube 3 and empties tube 2, which solves the level.
TEST_F(Moves, TheLastDropWinsWhenItLandsAndStoresTheNextLevel) {
  // Removes the events of the start, so the list compared below holds only those of the win.
  analytics().take_events();
  move(1, 3);
  move(2, 1);
  move(2, 3);
  move(2, 3);
  tap_tube(2);
  tap_tube(3);  // the last move
  EXPECT_TRUE(game()._playing) << "the win waits for the jump to land";
  wait(0.25f);
  EXPECT_FALSE(game()._playing);
  // The stored number is the level to play next, so winning level 1 leaves 2.
  EXPECT_EQ(Preferences::main().get_int("jsud", 0), 2);
  EXPECT_EQ(event_names(), std::vector<std::string>{"level_2"});
  tap_tube(4);
  EXPECT_EQ(game().Ballchoise, nullptr) << "no taps after a win";
}

TEST_F(Moves, SoundSwitchSilencesMovesButNotTheCompletionPop) {
  // The value 1 turns the move sounds off. The list must then hold the completion cue alone, which
  // shows both that the moves were silent and that the pop was not.
  Preferences::main().set_int("Sound", 1);
  move(1, 3);
  move(2, 1);
  EXPECT_EQ(cues(), std::vector<std::string>{"Phao"});
}

TEST_F(Moves, TappingAnEmptyTubeWithNothingLiftedDoesNothing) {
  tap_tube(4);
  EXPECT_EQ(game().Ballchoise, nullptr);
  EXPECT_TRUE(cues().empty());
}

}  // namespace
}  // namespace gt::test

namespace gt::test {
namespace {

// Unlike Moves, this fixture keeps the cues of the start, so a test that looks at cues has to take
// them first.
class MovesInFlight : public GameFixture {
 protected:
  void SetUp() override { start(1); }  // [1,1,1,2] [2,2,2,1] [] []
  // Projects the ball's place in the world to the screen and taps there, so the tap falls on the
  // hovering ball and not on the tube below it.
  void tap_ball(Ball& ball) {
    glm::vec3 p = Camera::main()->world_to_screen_point(ball.transform().position(), Screen::size());
    app->tap(p.x, p.y);
  }
};

TEST_F(MovesInFlight, TappingTheLiftedBallPutsItBack) {
  tap_tube(1);
  wait(0.2f);
  Ball* lifted = game().Ballchoise;
  ASSERT_NE(lifted, nullptr);
  tap_ball(*lifted);
  EXPECT_EQ(game().Ballchoise, nullptr);
  EXPECT_EQ(balls(1), (std::vector<int>{1, 1, 1, 2}));
}

TEST_F(MovesInFlight, ALiftDuringAPutBackHoversAndStaysLifted) {
  tap_tube(1);
  tap_tube(1);  // put back: its 0.25 s bounce starts
  tap_tube(1);  // lifted again before the bounce ends
  // The wait outlasts the 0.25 s bounce, so a movement left over from the put-back would have
  // shown itself by now.
  wait(0.5f);
  ASSERT_NE(game().Ballchoise, nullptr);
  EXPECT_NEAR(glm::distance(game().Ballchoise->transform().position(), tube(1)->Spaw->position()), 0.f, 1e-3f)
      << "the earlier movement must not pull the lifted ball back into the tube";
}

TEST_F(MovesInFlight, AnUndoDuringTheDropJumpLandsTheBallInItsSourceSlot) {
  tap_tube(1);
  tap_tube(3);  // the drop's jump runs for 0.2 s
  // No wait comes before this click: the undo has to take over from the jump, and the jump must
  // not finish afterwards and carry the ball back to tube 3.
  ReturnBallControll::instance->ReturnBTN->click();
  wait(0.6f);
  ASSERT_EQ(balls(1), (std::vector<int>{1, 1, 1, 2}));
  Ball* back = tube(1)->balls.back();
  EXPECT_NEAR(back->transform().local_position().y, tube(1)->moved_slot(4).y, 1e-4f);
}

TEST_F(MovesInFlight, ARestartWithABallLiftedParksItHidden) {
  tap_tube(1);
  Ball* lifted = game().Ballchoise;
  ASSERT_NE(lifted, nullptr);
  game().ResetLevel();  // no advert ready: at once
  EXPECT_EQ(game().Ballchoise, nullptr);
  EXPECT_EQ(balls(1), (std::vector<int>{1, 1, 1, 2}));
  int shown = 0;
  // Counts the balls listed in all tubes after the restart. Level 1 deals 4 + 4 = 8, so the lifted
  // ball was neither lost nor dealt twice.
  for (Column* c : game().columnList) shown += static_cast<int>(c->balls.size());
  EXPECT_EQ(shown, 8);
}

TEST_F(MovesInFlight, AnUndoThatCompletesItsSourceAgainReplaysTheCompletion) {
  move(1, 3);
  move(2, 1);  // tube 1 complete
  move(1, 4);  // a 1 leaves the complete tube
  audio().take_cues();
  // Tube 1 was already completed once. Stopping its particles, and taking the cues above, makes
  // sure that what is seen and heard below comes from the undo.
  tube(1)->node().find_in_children<ParticleEffect>()->stop();
  ReturnBallControll::instance->ReturnBTN->click();
  wait(0.5f);
  EXPECT_TRUE(tube(1)->_allBallsame());
  EXPECT_TRUE(tube(1)->node().find_in_children<ParticleEffect>()->is_playing());
  auto heard = audio().take_cues();
  EXPECT_NE(std::find(heard.begin(), heard.end(), "Phao"), heard.end());
}

}  // namespace
}  // namespace gt::test
