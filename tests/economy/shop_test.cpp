/*
 * Runs the theme shop inside a started game: tabs, locked and owned items, the paid and free
 * roulettes, and the video offers. Ownership and gold live in the preference store, which the
 * tests seed before start and read back afterwards, while buttons, frames and pictures are read
 * from the scene. Presses go through UiRouter, so a greyed button refuses them; direct calls to
 * Shopcontroll get past the button to test the method's own checks. Setting fixed_steps before a
 * roulette starts makes its winner predictable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "economy/coin_manager.h"
#include "economy/item_shop_controll.h"
#include "panels/popupthemmepanel.h"
#include "panels/shopcontroll.h"
#include "look/stylecontroller.h"
#include "look/theme.h"
#include "look/theme_look.h"
#include "look/theme_picture.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_router.h"
#include "support/game_fixture.h"
#include "support/refused_write.h"

namespace gt::test {
namespace {

// The sum is 0.25 + 1.6 + 1.6. The 120 equals 1 + 2 + ... + 15, so the last term is the total of
// pauses that grow by 0.2/15 s a step. Tests wait this long to see a paid walk of 15 steps end.
constexpr float kWalkFifteen = 0.25f + 16 * 0.1f + 0.2f / 15.f * 120.f;  // 15 steps: 3.45 s

class Shop : public GameFixture {
 protected:
  /// Starts level 1 with `gold` in the store (and `prefs` text values written before start).
  void start_with(float gold, std::vector<std::pair<std::string, std::string>> texts = {}) {
    // Has to be in place before start(1). The gold and texts are written after any earlier hook,
    // so they win over what that hook stored under the same keys.
    customise = [gold, texts](GameSetup& setup) {
      auto earlier = setup.before_start;
      setup.before_start = [earlier, gold, texts](const AppOptions& o) {
        if (earlier) earlier(o);
        Preferences::main().set_float(CoinManager::kCoinKey, gold);
        for (const auto& [k, v] : texts) Preferences::main().set_text(k, v);
      };
    };
    start(1);
  }
  Shopcontroll& shop() { return *Shopcontroll::instance; }
  float gold() { return Preferences::main().get_float(CoinManager::kCoinKey, 0.f); }
  ItemShopControll& item(std::size_t i) { return *shop().Theme[i]->get<ItemShopControll>(); }
  // Lists the ids in the order of Theme, not in the order they were won; the tests that compare
  // whole vectors rely on the default coming first.
  std::vector<std::string> owned() {
    std::vector<std::string> out;
    for (Node* n : shop().Theme)
      if (n->get<ItemShopControll>()->equiped()) out.push_back(n->get<ItemShopControll>()->IDshop);
    return out;
  }
  bool press(const std::string& name) { return UiRouter::main().click(name) == UiCommand::kDone; }
  // Taking the cues empties the record, so a call for one name also discards all the others, and a
  // second call counts only what played since.
  int cues(const std::string& name) {
    int n = 0;
    for (const auto& play : audio().take_cues())
      if (play == name) ++n;
    return n;
  }
  // A failed ASSERT here leaves only this helper; the calling test goes on.
  void open_shop() {
    ASSERT_TRUE(press("ShopBTN"));
    wait(0.5f);
  }
  /// Replaces the shop's items with `n` items of their own ids (t0, t1, ...), none owned.
  void use_items(int n) {
    shop().Theme.clear();
    Node* parent = shop().Theme.empty() ? &shop().node() : shop().Theme.front()->parent();
    for (int i = 0; i < n; ++i) {
      Node& node = app->scenes().active()->create_node("t" + std::to_string(i), parent);
      node.add<Image>();
      node.add<Button>();
      node.add<ItemShopControll>().IDshop = "t" + std::to_string(i);
      // Ids repeat from one call to the next, so ownership left by an earlier set has to go before
      // the item is used.
      Preferences::main().delete_key("t" + std::to_string(i));
      shop().Theme.push_back(&node);
    }
    frames(1);
  }
};

TEST_F(Shop, OwnedIsExactlyTheStoredTextTrue) {
  // Each value but "True" differs from it in one way: case, a digit, another word or a leading
  // space. The default gets "False" to show that its ownership does not depend on what was stored.
  start_with(0.f, {{"themecandy", "True"}, {"themeemoji", "true"}, {"thememarble", "TRUE"},
                   {"themesugar", "1"}, {"thememetal", "False"}, {"themegems", " True"},
                   {std::string(kDefaultThemeId), "False"}});
  std::set<std::string> got;
  for (const std::string& id : owned()) got.insert(id);
  EXPECT_EQ(got, (std::set<std::string>{std::string(kDefaultThemeId), "themecandy"}))
      << "the default is owned whatever was stored; only \"True\" owns the others";
  EXPECT_EQ(Preferences::main().get_text(kDefaultThemeId), "True");
  // Taking ownership away writes the text "False"; the key is not deleted.
  item(3).set_equiped(false);
  EXPECT_EQ(Preferences::main().get_text(item(3).IDshop), "False");
}

TEST_F(Shop, OpeningAndClosingTurnsTheBoardOffAndOn) {
  start_with(0.f);
  ASSERT_TRUE(game()._playing);
  open_shop();
  EXPECT_TRUE(shop().node().active_self());
  EXPECT_FALSE(game()._playing);
  EXPECT_FALSE(shop().ShopBTN->interactable());
  // Play resumes with the press itself, while the panel stays active for its closing tween. That
  // is why the board is checked before the wait and the node after it.
  ASSERT_TRUE(press("ShopClose"));
  EXPECT_TRUE(game()._playing);
  EXPECT_TRUE(shop().ShopBTN->interactable());
  wait(0.6f);
  EXPECT_FALSE(shop().node().active_self()) << "hidden once its tween has played back";
}

TEST_F(Shop, TabsSwitchPagesAndSlideToTheirHeights) {
  start_with(0.f);
  open_shop();
  ASSERT_EQ(shop().Content.size(), 2u);
  EXPECT_TRUE(shop().Content[0]->node().active_self());
  EXPECT_FALSE(shop().Content[1]->node().active_self());
  ASSERT_TRUE(press("TabGold"));
  wait(0.3f);
  EXPECT_FALSE(shop().Content[0]->node().active_self());
  EXPECT_TRUE(shop().Content[1]->node().active_self());
  EXPECT_TRUE(shop().Claim300G->node().active_in_hierarchy());
  // The chosen tab rests 40 units below the other one and is drawn in full colour, the other at
  // half brightness.
  EXPECT_FLOAT_EQ(shop().ShopButton[1]->node().transform().local_position().y, 504.f);
  EXPECT_FLOAT_EQ(shop().ShopButton[0]->node().transform().local_position().y, 544.f);
  EXPECT_EQ(shop().ShopButton[1]->node().get<Image>()->color(), glm::vec4(1.f));
  EXPECT_EQ(shop().ShopButton[0]->node().get<Image>()->color(), glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
}

TEST_F(Shop, TheRouletteWinsTheCandidateAtItsStepCountModuloTheCandidates) {
  start_with(0.f);
  // One candidate must win every time, two and three wrap round several times, and 25 is more than
  // the longest walk of 24 steps, so the modulo never wraps.
  for (int n : {1, 2, 3, 25}) {
    use_items(n);
    std::vector<int> wins(static_cast<std::size_t>(n), 0);
    for (int r = Shopcontroll::kMinSteps; r <= Shopcontroll::kMaxSteps; ++r) {
      SCOPED_TRACE("candidates " + std::to_string(n) + ", steps " + std::to_string(r));
      // The last round's winner must be unowned again. Otherwise the candidate list would be one
      // shorter, and r % n would point at another theme.
      for (int i = 0; i < n; ++i) Preferences::main().delete_key("t" + std::to_string(i));
      shop().fixed_steps = r;
      shop().GetThemme();
      wait(0.3f);  // the free roulette walks at once after its first pause
      const std::vector<std::string> won = owned();
      ASSERT_EQ(won.size(), 1u);
      EXPECT_EQ(won[0], "t" + std::to_string(r % n));
      EXPECT_EQ(Stylecontroller::instance->themeuse(), won[0]);
      ++wins[static_cast<std::size_t>(r % n)];
    }
    if (n == 3) {
      // Steps 15, 18, 21 and 24 land on the first candidate, 16, 19 and 22 on the second, 17, 20
      // and 23 on the third.
      EXPECT_EQ(wins, (std::vector<int>{4, 3, 3})) << "the first of three wins 4 in 10";
    }
    if (n == 25) {
      // With 25 candidates the winning index is the step count itself, 15 to 24, so indices 0 to
      // 14 stay at zero wins.
      EXPECT_EQ(std::count(wins.begin(), wins.begin() + 15, 0), 15) << "only candidates 16 to 25 can win";
    }
  }
}

TEST_F(Shop, TheWalkLengthIsDrawnFromFifteenToTwentyFour) {
  std::set<int> seen;
  // Comparing the whole set checks both ends at once: no seed may give a length outside 15 to 24,
  // and the 400 seeds together must reach each of the ten.
  for (std::uint32_t seed = 0; seed < 400; ++seed) seen.insert(Shopcontroll::draw_steps(seed));
  EXPECT_EQ(seen, (std::set<int>{15, 16, 17, 18, 19, 20, 21, 22, 23, 24}));
}

TEST_F(Shop, ThreeThousandGoldWinsAThemeThatIsPutInUseWithItsTick) {
  start_with(3500.f);
  open_shop();
  shop().fixed_steps = 15;  // ten candidates but the default: the sixth (index 15 % 9) wins
  // Drops the cues of opening the shop, so the count below starts with the roulette press.
  audio().take_cues();
  ASSERT_TRUE(press("GetThemevs3000G"));
  wait(0.3f);
  EXPECT_TRUE(shop().UnlockImage->active_self());
  EXPECT_TRUE(shop()._isruning);
  shop().GetThemevs3000G();  // ignored while running
  wait(kWalkFifteen);
  // 15 % 9 = 6 among the candidates; the added 1 steps over the default at the head of the list,
  // which gives themes()[7].
  const std::string won = std::string(themes()[1 + 15 % 9].id);
  EXPECT_EQ(owned(), (std::vector<std::string>{std::string(kDefaultThemeId), won}));
  EXPECT_EQ(Stylecontroller::instance->themeuse(), won);
  EXPECT_EQ(gold(), 500.f) << "charged once";
  EXPECT_FALSE(shop()._isruning);
  EXPECT_FALSE(shop().UnlockImage->active_self());
  // The frame cues at its starting position and after each of the 15 steps, hence 16.
  EXPECT_EQ(cues("Button"), 1 + 16) << "the press effect's click, then one cue per position of the frame";
  // The tick follows the new theme at once; the won item is the chosen one.
  for (std::size_t i = 0; i < shop().Theme.size(); ++i) {
    EXPECT_EQ(item(i).Pickimage->active_self(), item(i).IDshop == won) << item(i).IDshop;
    if (item(i).IDshop == won) {
      EXPECT_EQ(shop().Theme[i]->get<Image>()->sprite(), item(i).Choosesprite);
    }
  }
  Popupthemmepanel& popup = *Popupthemmepanel::instance;
  EXPECT_TRUE(popup.ThemeImage->active_self());
  EXPECT_EQ(popup.PopupText->text(), "enjoy your new theme!");
  EXPECT_EQ(popup.ThemeImage->get<Image>()->sprite(), theme_picture_id(won, true));
}

TEST_F(Shop, BelowThreeThousandThePaidRouletteDoesNothing) {
  start_with(2999.f);
  open_shop();
  EXPECT_FALSE(press("GetThemevs3000G")) << "greyed";
  // Called past the greyed button: the method must refuse by itself when the gold is one short.
  shop().GetThemevs3000G();
  wait(5.f);
  EXPECT_FALSE(shop()._isruning);
  EXPECT_FALSE(shop().UnlockImage->active_self());
  EXPECT_EQ(owned().size(), 1u);
  EXPECT_EQ(gold(), 2999.f);
}

TEST_F(Shop, ABalanceTooLowWhenTheWalkStopsGrantsNothingAndLeavesTheFrame) {
  start_with(3000.f);
  open_shop();
  shop().fixed_steps = 15;
  ASSERT_TRUE(press("GetThemevs3000G"));
  wait(1.f);
  // The price is checked at the start and again when the walk stops, and only then charged. The
  // start passes with exactly 3000; at the stop 2900 is too little, so neither the theme nor the
  // charge goes through.
  CoinManager::instance->AddCoin(-100.f);  // spent elsewhere during the walk
  wait(kWalkFifteen);
  EXPECT_EQ(owned().size(), 1u);
  EXPECT_EQ(gold(), 2900.f);
  EXPECT_TRUE(shop().UnlockImage->active_self()) << "the frame stays where it stopped";
  EXPECT_FALSE(shop()._isruning) << "the player can try again";
}

TEST_F(Shop, WithEveryThemeOwnedTheRouletteEndsAtOnce) {
  std::vector<std::pair<std::string, std::string>> all;
  for (const Theme& t : themes()) all.emplace_back(std::string(t.id), "True");
  // 5000 gold covers the price, so only the empty candidate list can be what stops the roulette.
  start_with(5000.f, all);
  open_shop();
  EXPECT_FALSE(press("GetThemevs3000G")) << "greyed";
  shop().GetThemevs3000G();
  wait(1.f);
  EXPECT_FALSE(shop().UnlockImage->active_self());
  EXPECT_FALSE(Popupthemmepanel::instance->ThemeImage->active_self());
  EXPECT_FALSE(shop()._isruning);
  EXPECT_EQ(gold(), 5000.f);
}

TEST_F(Shop, TheRouletteButtonsAreGreyedWhileAPressCouldDoNothing) {
  struct Case {
    const char* what;
    float gold;
    bool all_owned;
    bool paid, free;
  };
  // The case with every theme owned has to stay last: its "True" texts remain in the store and
  // would carry over into any case after it. The first two cases sit on either side of the price,
  // 2999 and 3000.
  const Case cases[] = {{"short of the price", 2999.f, false, false, true},
                        {"the price exactly", 3000.f, false, true, true},
                        {"every theme owned", 9000.f, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    app.reset();  // one game at a time (the store carries over)
    std::vector<std::pair<std::string, std::string>> texts;
    if (c.all_owned)
      for (const Theme& t : themes()) texts.emplace_back(std::string(t.id), "True");
    start_with(c.gold, texts);
    open_shop();
    EXPECT_EQ(shop().Unlock->interactable(), c.paid);
    EXPECT_EQ(shop().free_unlock->interactable(), c.free);
    frames(1);
    // Drawn so: a greyed button is faded, a usable one in its own colours.
    EXPECT_EQ(shop().Unlock->node().get<Image>()->color().a < 1.f, !c.paid);
    EXPECT_EQ(shop().free_unlock->node().get<Image>()->color().a < 1.f, !c.free);
  }
}

TEST_F(Shop, TheRouletteButtonsFollowTheRunAndTheGoldTheShopGives) {
  start_with(3100.f);
  open_shop();
  shop().fixed_steps = 15;
  ASSERT_TRUE(press("GetThemevs3000G"));
  // Both buttons go grey with the press, before any frame runs, so neither roulette can be started
  // from the screen during the walk.
  EXPECT_FALSE(shop().Unlock->interactable()) << "while the frame walks";
  EXPECT_FALSE(shop().free_unlock->interactable());
  wait(kWalkFifteen + 0.3f);
  ASSERT_EQ(gold(), 100.f);
  EXPECT_FALSE(shop().Unlock->interactable()) << "100 gold left";
  EXPECT_TRUE(shop().free_unlock->interactable());
  // The free gold brings the balance back over the price: the paid roulette lights up.
  CoinManager::Deposit(2600.f);
  // This offer pays 350, so the balance goes 100 + 2600 + 350 = 3050, just over the price. The
  // button is checked with no frame in between: the claim itself must refresh it.
  shop().Claimp500G();
  EXPECT_TRUE(shop().Unlock->interactable());
}

TEST_F(Shop, AFreeRouletteDuringAPaidOneCannotMakeItChargeForTheSameTheme) {
  start_with(3000.f);
  open_shop();
  shop().fixed_steps = 15;
  ASSERT_TRUE(press("GetThemevs3000G"));
  wait(1.f);
  // The free roulette skips the slow walk and grants candidate 15 % 9 first. When the paid one
  // stops on the same theme it finds it owned and charges nothing, so one theme is added to the
  // default and the gold stays at 3000.
  shop().GetThemme();  // same candidates, same length: it grants what the paid one will land on
  wait(kWalkFifteen);
  EXPECT_EQ(owned().size(), 2u);
  EXPECT_EQ(gold(), 3000.f) << "a theme already owned is not sold";
  EXPECT_FALSE(shop()._isruning);
}

TEST_F(Shop, APressOnAnOwnedItemPutsItInUseAndALockedItemTakesNoPress) {
  start_with(0.f, {{"themeneon", "True"}});
  open_shop();
  EXPECT_FALSE(press("themecandy")) << "locked";
  EXPECT_TRUE(item(1).lockiamge->active_self());
  ASSERT_TRUE(press("themeneon"));
  EXPECT_EQ(Stylecontroller::instance->themeuse(), "themeneon");
  EXPECT_EQ(Stylecontroller::instance->look_in_use()->theme().id, "themeneon");
  for (std::size_t i = 0; i < shop().Theme.size(); ++i) {
    const bool neon = item(i).IDshop == "themeneon";
    EXPECT_EQ(item(i).Pickimage->active_self(), neon) << item(i).IDshop;
    // Only owned items switch between the two sprites. The default is owned too, so it covers the
    // sprite for an owned theme that is not in use.
    if (item(i).equiped()) {
      EXPECT_EQ(shop().Theme[i]->get<Image>()->sprite(), neon ? item(i).Choosesprite : item(i).NotChoosesprite);
    }
  }
}

TEST_F(Shop, VideoOffersPayOnlyWhenTheAdvertPolicySaysTheVideoWasSeen) {
  start_with(0.f);
  open_shop();
  // The press itself succeeds, as the button is usable; what is refused is the reward.
  ASSERT_TRUE(press("GetThemme"));  // no video and no stand-in advert: the policy says no
  wait(1.f);
  EXPECT_EQ(owned().size(), 1u);
  ads().set_ready(FullScreenAd::Rewarded, true);
  ASSERT_TRUE(press("GetThemme"));
  wait(1.f);
  EXPECT_EQ(owned().size(), 1u) << "nothing before the video ends";
  ASSERT_TRUE(ads().finish(false));
  wait(1.f);
  EXPECT_EQ(owned().size(), 2u) << "the free roulette ran";
  EXPECT_EQ(gold(), 0.f);

  ASSERT_TRUE(press("TabGold"));
  ads().set_ready(FullScreenAd::Rewarded, true);
  ASSERT_TRUE(press("Claimp500G"));
  ASSERT_TRUE(ads().finish(false));
  wait(0.5f);
  EXPECT_EQ(Popupthemmepanel::instance->PopupText->text(), "+ 350");
  EXPECT_EQ(Popupthemmepanel::instance->ThemeImage->get<Image>()->sprite(), "coin");
  EXPECT_EQ(gold(), 350.f) << "stored as the video ends: a quit keeps it";
  // Store and counter part on purpose: the 350 is safe when the video ends, and the counter
  // follows with the flying coins.
  EXPECT_EQ(CoinManager::instance->CoinText->text(), "0") << "the counter shows it after two seconds";
  wait(2.f);
  EXPECT_EQ(gold(), 350.f) << "credited once";
  wait(2.f);  // counted from the first coin's landing, a second long
  EXPECT_EQ(CoinManager::instance->CoinText->text(), "350") << "counted up";
  ads().set_ready(FullScreenAd::Rewarded, true);
  // A second video must add to the first, 350 + 350 = 700, and not be taken for the same reward.
  ASSERT_TRUE(press("Claimp500G"));
  ASSERT_TRUE(ads().finish(false));
  wait(3.f);
  EXPECT_EQ(gold(), 700.f) << "each watched video pays again";
}

TEST_F(Shop, APaidThemeAndItsPriceAreStoredTogetherOrNotAtAll) {
  start_with(3500.f);
  open_shop();
  shop().fixed_steps = 15;
  // The charge is refused, as if the game were killed between the grant and the charge.
  ASSERT_TRUE(refuse_writes(Preferences::main().file(), "NEW.key = 'jdkr'"));
  // Only the gold's key is refused; a write of the theme alone would still be accepted. Its
  // absence from the disk below therefore shows that the two are written as one unit.
  ASSERT_TRUE(press("GetThemevs3000G"));
  wait(kWalkFifteen + 0.5f);
  // On the disk neither; in the game both, until the disk takes them.
  auto disk = Preferences::open(data.path());
  // Read through a second store opened on the same folder, since Preferences::main() also holds
  // values the disk has refused.
  EXPECT_EQ(disk->get_float(CoinManager::kCoinKey, 0.f), 3500.f);
  const std::string won = std::string(themes()[1 + 15 % 9].id);
  EXPECT_FALSE(disk->has_key(won)) << "no theme without its price";
  EXPECT_EQ(gold(), 500.f);
  EXPECT_EQ(owned(), (std::vector<std::string>{std::string(kDefaultThemeId), won}));
}

}  // namespace
}  // namespace gt::test
