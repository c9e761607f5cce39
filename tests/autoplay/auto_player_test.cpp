/*
 * Lets the autoplayer play for a minute and checks its count of wins. The fixture enables it
 * through a hook set in SetUp, so each test only has to start a level and wait.
 */
#include <gtest/gtest.h>

#include "autoplay/auto_player.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

class AutoPlay : public GameFixture {
 protected:
  void SetUp() override {
    customise = [](GameSetup& setup) { enable_autoplay(setup); };
  }
  AutoPlayer& player() { return *app->scenes().active()->find("AutoPlayer")->get<AutoPlayer>(); }
};

TEST_F(AutoPlay, WinsLevelAfterLevelByTaps) {
  start(1, GT_ASSETS_DIR);
  analytics().take_events();
  wait(60.f);
  EXPECT_GE(player().wins(), 3);
  const int level = Preferences::main().get_int("jsud", 0);
  // Play starts at level 1 and each win adds one, so three wins must leave 4 in the store.
  EXPECT_EQ(level, 1 + player().wins());
  auto events = event_names();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "level_2");
}

TEST_F(AutoPlay, TakesOverFromABoardInPlayWithABallLifted) {
  start(3, GT_ASSETS_DIR);
  tap_tube(1);  // a ball is lifted when the autoplayer first looks
  ASSERT_NE(game().Ballchoise, nullptr);
  wait(60.f);
  EXPECT_GE(player().wins(), 1);
}

}  // namespace
}  // namespace gt::test
