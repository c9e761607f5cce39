#include <gtest/gtest.h>

#include "board/return_ball_controll.h"
#include "platform/render/particle_effect.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

class Moves : public GameFixture {
 protected:
  void SetUp() override {
    start(1);  // tubes: [1,1,1,2] [2,2,2,1] [] []
    audio().take_cues();
  }
  std::vector<std::string> cues() { return audio().take_cues(); }
};

TEST_F(Moves, LiftAndPutBackLeaveNoHistory) {
  tap_tube(1);
  ASSERT_NE(game().Ballchoise, nullptr);
  EXPECT_EQ(game().Ballchoise->ID, 2);
  EXPECT_EQ(balls(1), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(cues(), std::vector<std::string>{"ChooseBall"});
  wait(0.2f);
  EXPECT_NEAR(glm::distance(game().Ballchoise->transform().position(), tube(1)->Spaw->position()), 0.f, 1e-3f)
      << "the lifted ball hovers over its tube";
  tap_tube(1);
  EXPECT_EQ(game().Ballchoise, nullptr);
  EXPECT_EQ(balls(1), (std::vector<int>{1, 1, 1, 2}));
  EXPECT_EQ(cues(), std::vector<std::string>{"Datbong"});
  EXPECT_TRUE(ReturnBallControll::instance->Ballmove.empty());
  wait(0.4f);
  EXPECT_NEAR(tube(1)->balls.back()->transform().local_position().y,
              tube(1)->moved_slot(4).y, 1e-4f);
}

TEST_F(Moves, DropOnEmptyOrSameColourIsRecorded) {
  move(1, 3);  // the 2 onto the empty tube
  EXPECT_EQ(balls(3), std::vector<int>{2});
  EXPECT_EQ(balls(1), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(tube(3)->balls[0]->IDcolumn, 3);
  EXPECT_EQ(ReturnBallControll::instance->Ballmove.size(), 1u);
  EXPECT_EQ(ReturnBallControll::instance->Columnmove.back(), tube(1));
  move(2, 1);  // the 1 onto the 1s with one free place: completes tube 1
  EXPECT_EQ(balls(1), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_TRUE(tube(1)->_allBallsame);
  EXPECT_TRUE(tube(1)->node().find_in_children<ParticleEffect>()->is_playing());
  auto heard = cues();
  EXPECT_NE(std::find(heard.begin(), heard.end(), "Phao"), heard.end());
}

TEST_F(Moves, RefusedDropReturnsTheBallAndLiftsFromTheTappedTube) {
  tap_tube(2);  // lifts a 1
  cues();
  tap_tube(1);  // tube 1's top is 2: refused, and tube 1's 2 is lifted instead
  EXPECT_EQ(cues(), (std::vector<std::string>{"Datbong", "ChooseBall"}));
  EXPECT_EQ(balls(2), (std::vector<int>{2, 2, 2, 1}));
  ASSERT_NE(game().Ballchoise, nullptr);
  EXPECT_EQ(game().Ballchoise->IDcolumn, 1);
  EXPECT_EQ(game().Columnchoise, tube(1));
  EXPECT_TRUE(ReturnBallControll::instance->Ballmove.empty());
}

TEST_F(Moves, FullTubeRefusesAndLiftsItsTop) {
  move(1, 3);
  move(2, 1);  // tube 1 is now 1,1,1,1
  move(2, 3);  // 2 onto 2
  tap_tube(3);  // lift a 2
  tap_tube(1);  // full: refused, and tube 1's top 1 is lifted
  EXPECT_EQ(balls(3), (std::vector<int>{2, 2}));
  ASSERT_NE(game().Ballchoise, nullptr);
  EXPECT_EQ(game().Ballchoise->ID, 1);
  EXPECT_FALSE(tube(1)->_allBallsame) << "lifting from a complete tube makes it incomplete";
}

TEST_F(Moves, TheLastDropWinsWhenItLandsAndStoresTheNextLevel) {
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
  EXPECT_EQ(Preferences::main().get_int("jsud", 0), 2);
  EXPECT_EQ(event_names(), std::vector<std::string>{"level_2"});
  tap_tube(4);
  EXPECT_EQ(game().Ballchoise, nullptr) << "no taps after a win";
}

TEST_F(Moves, SoundSwitchSilencesMovesButNotTheCompletionPop) {
  Preferences::main().set_int("Sound", 1);
  move(1, 3);
  move(2, 1);
  // The pop reads the music switch, which also starts the music that was not yet playing.
  EXPECT_EQ(cues(), (std::vector<std::string>{"Musicgame", "Phao"}));
}

TEST_F(Moves, TappingAnEmptyTubeWithNothingLiftedDoesNothing) {
  tap_tube(4);
  EXPECT_EQ(game().Ballchoise, nullptr);
  EXPECT_TRUE(cues().empty());
}

}  // namespace
}  // namespace gt::test
