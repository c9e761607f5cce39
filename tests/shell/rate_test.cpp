/*
 * Plays the rating prompt through the headless game: stored levels 10 and 20 bring it up, stars
 * are pressed by name, and Submit or LateBTN closes it. The results are read from the panel's
 * nodes, the list of opened addresses and the stored "rated" value. The prompt pauses play while
 * it is shown, so game()._playing is checked beside it. start() has to come first, since the
 * helpers reach the panel through the running game's instance.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/app/open_url.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_router.h"
#include "panels/rate_panel.h"
#include "panels/store_links.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

class Rating : public GameFixture {
 protected:
  RatePanel& panel() { return *RatePanel::instance; }
  bool shown() { return panel()._RatePanel->node().active_in_hierarchy(); }
  float card_scale() { return panel()._RateTable->local_scale().x; }
  int lit_stars() {
    int lit = 0;
    // Adds one for each star whose colour equals ratecolor exactly; a colour in between would not
    // count.
    for (Button* b : panel().starbtns) lit += b->node().get<Image>()->color() == panel().ratecolor;
    return lit;
  }
  void press(const std::string& name) { ASSERT_EQ(UiRouter::main().click(name), UiCommand::kDone) << name; }
};

TEST_F(Rating, TheTenthLevelAsksWithNoStarLitAndPausesPlay) {
  start(10, GT_ASSETS_DIR);  // a real tenth level (the board set ends at 9)
  EXPECT_TRUE(shown());
  EXPECT_FALSE(game()._playing);
  EXPECT_EQ(lit_stars(), 0);
  EXPECT_EQ(card_scale(), 0.f);
  wait(0.24f);
  EXPECT_EQ(card_scale(), 0.f) << "the card waits 0.25 s";
  wait(0.3f);
  EXPECT_NEAR(card_scale(), 1.f, 1e-4f);
}

TEST_F(Rating, OnlyFourStarsOrMoreRateAndOpenTheStore) {
  struct Case {
    int stars;
    bool rates;
  };
  // Three and four are the two sides of the limit; zero covers Submit with nothing chosen.
  for (Case c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
    SCOPED_TRACE(c.stars);
    start(10, GT_ASSETS_DIR);  // a real tenth level (the board set ends at 9)
    take_opened_urls();
    wait(0.6f);
    if (c.stars > 0) press("Star" + std::to_string(c.stars));
    EXPECT_EQ(lit_stars(), c.stars);
    press("Submit");
    EXPECT_FALSE(shown());
    EXPECT_TRUE(game()._playing);
    EXPECT_EQ(Preferences::main().get_int("rated", 0), c.rates ? 1 : 0);
    std::vector<std::string> opened = take_opened_urls();
    EXPECT_EQ(opened, c.rates ? std::vector<std::string>{links::kStorePage} : std::vector<std::string>{});
    // The next tenth level asks again only while not rated.
    Preferences::main().set_int("jsud", 20);
    game().Runlevel();
    EXPECT_EQ(shown(), !c.rates);
    // The four passes share one scratch folder, so the 1 stored for four stars would keep the
    // prompt from showing in the five-star pass.
    app.reset();
    Preferences::main().delete_key("rated");
  }
}

TEST_F(Rating, EachPromptStartsFromNoStarsChosen) {
  start(10, GT_ASSETS_DIR);  // a real tenth level (the board set ends at 9)
  take_opened_urls();
  press("Star5");
  press("LateBTN");
  EXPECT_FALSE(shown());
  EXPECT_TRUE(game()._playing);
  game().Runlevel();  // a restart of level 10 asks again
  ASSERT_TRUE(shown());
  EXPECT_EQ(lit_stars(), 0);
  EXPECT_EQ(panel().ratevalue, 0) << "the earlier 5 is not kept behind unlit stars";
  press("Submit");
  EXPECT_TRUE(take_opened_urls().empty());
  EXPECT_EQ(Preferences::main().get_int("rated", 0), 0);
}

TEST_F(Rating, OnlyAStoredOneReadsAsRatedAndOtherLevelsNeverAsk) {
  stored = [](Preferences& p) { p.set_int("rated", 2); };
  start(10, GT_ASSETS_DIR);  // a real tenth level (the board set ends at 9)
  EXPECT_FALSE(panel().rated());
  EXPECT_TRUE(shown());
  press("LateBTN");
  // 11 and 19 sit right beside a multiple of ten, so a rule that is off by one level fails here.
  for (int level : {15, 11, 19}) {
    Preferences::main().set_int("jsud", level);
    game().Runlevel();
    EXPECT_FALSE(shown()) << level;
  }
  panel().set_rated(false);
  EXPECT_EQ(Preferences::main().get_int("rated", 0), 2) << "writing false stores nothing";
  panel().set_rated(true);
  // Level 30 would ask if unrated, so the silence comes from the 1 just stored over the 2.
  Preferences::main().set_int("jsud", 30);
  game().Runlevel();
  EXPECT_FALSE(shown());
  EXPECT_TRUE(game()._playing);
}

}  // namespace
}  // namespace gt::test
