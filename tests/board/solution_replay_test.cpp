#include <gtest/gtest.h>

#include "levels/level_library.h"
#include "panels/rate_panel.h"
#include "panels/victorypanel.h"
#include "rules/solver.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

class SolutionReplay : public GameFixture {};

// The solver's solutions, played by taps under the game's own tap rules, win the level.
TEST_F(SolutionReplay, ShippedLevelsAreWonByTheirSolutions) {
  // The reward of the case before stays on offer in the store; its card would cover the board.
  stored = [](Preferences& p) { p.delete_key(Victorypanel::kUnclaimedKey); };
  for (int level : {1, 2, 3, 200, 777, 1234, 1999, 2000}) {
    SCOPED_TRACE(level);
    start(level, GT_ASSETS_DIR);
    Preferences::main().set_int("rated", 1);  // no rating prompt pauses the tenth levels
    if (RatePanel::instance) RatePanel::instance->LateBTN();
    const LevelAsset* asset = LevelLibrary::main().find(level, 4);
    ASSERT_NE(asset, nullptr);
    SolveResult plan = solve(*asset);
    ASSERT_TRUE(plan.solved);
    for (const Move& m : plan.moves) {
      ASSERT_TRUE(game()._playing) << "won before the last move";
      move(m.from_id, m.to_id);
    }
    EXPECT_FALSE(game()._playing);
    EXPECT_EQ(Preferences::main().get_int("jsud", 0), level + 1);
    for (Column* c : game().columnList) EXPECT_TRUE(c->_allBallsame()) << "tube " << c->ID;
    app.reset();
  }
}

}  // namespace
}  // namespace gt::test
