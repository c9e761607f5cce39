#include <gtest/gtest.h>

#include "panels/panel_table.h"
#include "panels/rate_panel.h"
#include "panels/shopcontroll.h"
#include "platform/ui/ui_router.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

class PanelTable : public GameFixture {};

// The board takes taps again only when the last panel that blocks it has closed, whichever
// closes first.
TEST_F(PanelTable, TheBoardStaysBlockedUntilTheLastBlockingPanelCloses) {
  start(3);
  ASSERT_TRUE(game()._playing);
  ASSERT_EQ(UiRouter::main().click("OpenPause"), UiCommand::kDone);
  RatePanel::instance->CheckRate();
  EXPECT_FALSE(game()._playing);
  RatePanel::instance->LateBTN();
  EXPECT_FALSE(game()._playing) << "the settings are still open";
  ASSERT_EQ(UiRouter::main().click("PauseClose"), UiCommand::kDone);
  EXPECT_TRUE(game()._playing);

  Shopcontroll::instance->Active(true);
  RatePanel::instance->CheckRate();
  Shopcontroll::instance->Active(false);
  EXPECT_FALSE(game()._playing) << "the rating prompt is still open";
  RatePanel::instance->Submit();
  EXPECT_TRUE(game()._playing);
}

// A panel that does not block the board leaves it to the player; one that opens twice needs
// one close.
TEST(OpenPanelsTable, OnlyRowsThatBlockTheBoardCountAndARepeatChangesNothing) {
  OpenPanels open;
  std::vector<bool> changes;
  open.board_blocked_changed.connect([&changes](bool blocked) { changes.push_back(blocked); });
  open.set_open("Popupthemmepanel", true);
  EXPECT_FALSE(open.board_blocked());
  open.set_open("PausePanel", true);
  open.set_open("PausePanel", true);
  EXPECT_TRUE(open.board_blocked());
  open.set_open("PausePanel", false);
  EXPECT_FALSE(open.board_blocked());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace gt::test
