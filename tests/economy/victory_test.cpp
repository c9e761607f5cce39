/*
 * Follows a win from the covered board to the reward and the next level. Opening the panel starts
 * a timed sequence: the overlay darkens from 1 s, the card and confetti come at 2 s, and the
 * next-level button unlocks as it ends at about 4 s, which is why many tests wait 4.2 s. A claim
 * stores gold at once, but the counter shows it only after three seconds. The later tests end the
 * game between win and claim, or make the store refuse writes, and compare memory, disk and the
 * next start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "economy/coin_manager.h"
#include "economy/item_shop_controll.h"
#include "panels/shopcontroll.h"
#include "panels/popupthemmepanel.h"
#include "economy/ui_effect.h"
#include "panels/victorypanel.h"
#include "panels/black_panel.h"
#include "panels/infomation_panel.h"
#include "look/stylecontroller.h"
#include "panels/pause_panel.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/render/particle_effect.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_router.h"
#include "support/game_fixture.h"
#include "support/refused_write.h"

namespace gt::test {
namespace {

// The small reward is paid when the draw is below the chance: at 50, a draw of 49 gives 150 and a
// draw of 50 gives 350. Draws run from 0 to 99, so 100 and anything above it pay 150 for each
// draw.
TEST(Reward, TheLevelsChanceOfTheSmallRewardDecides) {
  for (int r = 0; r < 100; ++r) {
    EXPECT_EQ(Victorypanel::reward_for(r, 0), 350) << r;
    EXPECT_EQ(Victorypanel::reward_for(r, 100), 150) << r;
    EXPECT_EQ(Victorypanel::reward_for(r, 250), 150) << r;
    EXPECT_EQ(Victorypanel::reward_for(r, 50), r < 50 ? 150 : 350) << r;
  }
}

class Victory : public GameFixture {
 protected:
  Victorypanel& panel() { return *Victorypanel::instance; }
  // The name must exist in the active scene, as the result is dereferenced at once. Inactive nodes
  // are found too, which the checks for closed panels depend on.
  Node& find(const char* name) { return *app->scenes().active()->find(name); }
  Button& button(const char* name) { return *find(name).get<Button>(); }
  float overlay_alpha() { return find("BlackPanel").get<Image>()->color().a; }
  float card_scale() { return find("Card").transform().local_scale().x; }
  float gold() { return Preferences::main().get_float(CoinManager::kCoinKey, 0.f); }
  bool has(const std::vector<std::string>& cues, const char* name) {
    return std::find(cues.begin(), cues.end(), name) != cues.end();
  }
  /// A level folder whose levels 1 and 2 pay the small reward never and always.
  std::string reward_levels() {
    // The files go into the test's own data folder. The returned path is the folder above "Level",
    // the form start() takes as its assets folder.
    std::filesystem::create_directories(data / "assets/Level");
    // Two tubes hold three balls of their own colour with one stray on top, and the third tube is
    // empty, so three moves win.
    const char* board = R"("column": [{"ID": 1, "balls": [{"ID": 1}, {"ID": 1}, {"ID": 1}, {"ID": 2}]},
      {"ID": 2, "balls": [{"ID": 2}, {"ID": 2}, {"ID": 2}, {"ID": 1}]}, {"ID": 3, "balls": []}])";
    for (int level : {1, 2}) {
      // Level 1 gets a chance of 0 and so pays 350, level 2 gets 100 and pays 150. The gift chance
      // of 0 keeps a theme from taking the place of the gold.
      std::ofstream(data / ("assets/Level/Level" + std::to_string(level) + ".json"))
          << R"({"Gold": 0, "percent150G": )" << (level == 1 ? 0 : 100) << R"(, "percentGiftTheme": 0, )"
          << board << "}";
    }
    return (data / "assets").string();
  }
  /// Plays a level of reward_levels() to its win.
  void win_reward_level() {
    // The last ball in a list is the top one. The stray 2 goes from tube 1 to the empty tube, the
    // stray 1 from tube 2 completes tube 1, and the waiting 2 completes tube 2. Another order
    // would put a ball on the wrong colour.
    move(1, 3);
    move(2, 1);
    move(3, 2);
  }
  /// Plays the test level 1 to its win.
  void win_level_one() {
    move(1, 3);
    move(2, 4);
    move(4, 1);
    move(3, 2);
  }
};

TEST_F(Victory, AWinPlaysTheShowingSequenceInItsOrder) {
  start(1);
  EXPECT_FALSE(find("Victorypanel").active_self()) << "closed before any win";
  EXPECT_FALSE(find("BlackPanel").active_self());
  win_level_one();
  ASSERT_FALSE(game()._playing);
  // The win came during the last move's landing; step to one frame after it.
  Node& overlay = find("BlackPanel");
  EXPECT_TRUE(overlay.active_self());
  EXPECT_TRUE(find("Victorypanel").active_self());
  EXPECT_FALSE(button("NextLevelBTN").interactable());
  EXPECT_TRUE(button("ClaimpThemeOrGold").interactable());
  EXPECT_EQ(find("WonLevelText").get<Label>()->text(), "Level 1");
  EXPECT_EQ(overlay_alpha(), 0.f) << "the overlay waits a second before it darkens";
  // Nothing of the game screen under the panel takes a tap.
  for (const char* name : {"ResetBTN", "ReturnBTN", "AddcolumnBTN", "OpenRemoveBallTable"}) {
    SCOPED_TRACE(name);
    const glm::vec2 at = Rect::screen_rect_of(find(name)).center();
    // Asks what a press at the button's centre would reach. The button is still in the scene under
    // the overlay, so looking at its own state would not show that it is covered.
    EXPECT_NE(UiRouter::main().selectable_at(at), find(name).get<Selectable>());
  }
  const glm::vec2 restart = Rect::screen_rect_of(find("ResetBTN")).center();
  const std::vector<int> before = balls(1);
  // Goes in by screen position, as a player's tap does, because a click on the node itself would
  // skip the overlay.
  app->tap(restart.x, restart.y);
  frames(2);
  EXPECT_EQ(balls(1), before) << "a tap on the covered restart rebuilds nothing";
  EXPECT_FALSE(game()._playing);
}

class VictoryTimeline : public Victory {
 protected:
  void SetUp() override {
    start(1);
    audio().take_cues();
    // Opened directly and not by a win, so that time zero of the sequence is exactly this call.
    // The cues of the start are taken first and cannot be mistaken for the panel's.
    panel().Active(true);
  }
};

TEST_F(VictoryTimeline, OverlayThenCardAndCuesThenTheWayOn) {
  EXPECT_TRUE(find("BlackPanel").active_self());
  EXPECT_FALSE(button("NextLevelBTN").interactable());
  wait(0.95f);
  EXPECT_EQ(overlay_alpha(), 0.f);
  EXPECT_EQ(card_scale(), 0.f);
  wait(0.3f);
  EXPECT_GT(overlay_alpha(), 0.f) << "\"black\" from 1 s";
  EXPECT_EQ(card_scale(), 0.f);
  auto cues = audio().take_cues();
  EXPECT_FALSE(has(cues, "Win")) << "the win cue comes 1.8 s after the start";
  // Brings the clock to 1.95 s, between the win cue at 1.8 s and the card at 2 s, so the cue can
  // be heard while the card's scale is still 0.
  wait(0.7f);
  EXPECT_TRUE(has(audio().take_cues(), "Win"));
  EXPECT_EQ(card_scale(), 0.f);
  wait(0.2f);
  EXPECT_GT(card_scale(), 0.f) << "\"victory\" from 2 s";
  EXPECT_GT(find("Confetti").get<ParticleEffect>()->alive_count(), 0u);
  EXPECT_TRUE(has(audio().take_cues(), "Phao"));
  wait(1.6f);  // 3.85 s
  EXPECT_FALSE(button("NextLevelBTN").interactable());
  wait(0.3f);  // 4.15 s
  EXPECT_TRUE(button("NextLevelBTN").interactable()) << "the way on opens as the sequence ends";
  EXPECT_FLOAT_EQ(card_scale(), 1.f);
}

TEST_F(VictoryTimeline, ACloseDuringTheSequenceDoesNotStopIt) {
  wait(1.5f);
  // Closing at 1.5 s falls between the overlay and the card. The close rewinds what has played but
  // does not cancel the steps still to come, so the card grows after it.
  panel().Active(false);
  frames(1);
  EXPECT_EQ(card_scale(), 0.f);
  wait(0.6f);  // past 2 s: the rest of the sequence still runs
  EXPECT_GT(card_scale(), 0.f);
  EXPECT_TRUE(has(audio().take_cues(), "Phao"));
}

TEST_F(VictoryTimeline, TheCloseStepRewindsAndTheOverlayHidesOnceClear) {
  wait(4.2f);
  panel().Active(false);
  // Checked without a frame in between: closing clears the confetti at once, while the card and
  // the overlay get a second to play back.
  EXPECT_EQ(find("Confetti").get<ParticleEffect>()->alive_count(), 0u);
  wait(1.f);
  EXPECT_EQ(card_scale(), 0.f);
  EXPECT_FALSE(find("Victorypanel").active_self());
  EXPECT_EQ(overlay_alpha(), 0.f);
  EXPECT_FALSE(find("BlackPanel").active_self()) << "a clear overlay must not keep taking presses";
}

TEST_F(Victory, SwitchesOffSilenceTheirCuesButTheConfettiStillBursts) {
  start(1);
  // A stored 1 turns a switch off. Both are set, so neither cue has a switch left on to play by.
  Preferences::main().set_int("Sound", 1);
  Preferences::main().set_int("Music", 1);
  audio().take_cues();
  panel().Active(true);
  wait(2.2f);
  auto cues = audio().take_cues();
  EXPECT_FALSE(has(cues, "Win"));
  EXPECT_FALSE(has(cues, "Phao"));
  EXPECT_GT(find("Confetti").get<ParticleEffect>()->alive_count(), 0u);
}

TEST_F(Victory, AClaimPaysByTheWonLevelsChanceOnceAndAfterThreeSeconds) {
  struct Case {
    int level;
    float reward;
  };
  const std::string levels = reward_levels();
  for (Case c : {Case{1, 350.f}, Case{2, 150.f}}) {
    SCOPED_TRACE(c.level);
    start(c.level, levels);
    // Read after the start because gold outlives app.reset(): the second level begins with what
    // the three claims on the first one paid.
    const float base = gold();
    for (int win = 1; win <= 3; ++win) {
      panel().Active(true);
      wait(4.2f);
      EXPECT_TRUE(button("ClaimpThemeOrGold").click());
      EXPECT_FALSE(button("ClaimpThemeOrGold").click()) << "one claim per win";
      EXPECT_EQ(find("ClaimText").get<Label>()->text(), "Claimed!") << "and the button says so";
      frames(1);
      EXPECT_TRUE(find("ThemeImage").active_in_hierarchy());
      EXPECT_EQ(find("PopupText").get<Label>()->text(), "+ " + std::to_string(static_cast<int>(c.reward)));
      EXPECT_EQ(gold(), base + c.reward * static_cast<float>(win)) << "stored at the claim: a quit keeps it";
      // The counter's text until the coins land: the total without this win. On level 1 the second
      // win stores base + 700 while the counter still reads base + 350.
      const std::string before = std::to_string(static_cast<int>(base + c.reward * static_cast<float>(win - 1)));
      wait(2.9f);
      EXPECT_EQ(CoinManager::instance->CoinText->text(), before) << "the counter shows it from 3 s";
      wait(0.2f);
      EXPECT_EQ(gold(), base + c.reward * static_cast<float>(win)) << "and it is credited once";
      wait(2.f);  // counted from the first coin's landing, a second long
      EXPECT_EQ(CoinManager::instance->CoinText->text(),
                std::to_string(static_cast<int>(base + c.reward * static_cast<float>(win))));
    }
    app.reset();
  }
}

TEST_F(Victory, CoinsFlyFromThePanelToTheCounterAndLand) {
  start(1);
  panel().Active(true);
  wait(4.2f);
  button("ClaimpThemeOrGold").click();
  // Just past the three seconds after which the coins set off, so all of them are in the air and
  // none has landed.
  wait(3.05f);
  Scene& scene = *app->scenes().active();
  Node& layer = *scene.find("coinParent");
  auto flying = [&layer] {
    int n = 0;
    // Landed coins are hidden and stay children of the layer, so the active ones are counted, not
    // the children.
    for (std::size_t i = 0; i < layer.child_count(); ++i) n += layer.child(i).active_self() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(flying(), UIEffect::kCoins);
  wait(4.f);
  EXPECT_EQ(flying(), 0) << "every coin hides as it lands";
  const glm::vec3 counter = scene.find("CoinIcon")->transform().position();
  // Hidden coins keep their last position, which shows that they reached the counter and did not
  // merely vanish on the way.
  for (std::size_t i = 0; i < layer.child_count(); ++i)
    EXPECT_LT(glm::distance(layer.child(i).transform().position(), counter), 1.f);
}

// The same seed is set twice. The first run records four draws, the second lets the coins fly
// before drawing; a single draw taken by the flight from the shared generator would shift the
// values and break the match.
TEST_F(Victory, TheCoinFlyLeavesTheGamesRandomNumbersAlone) {
  start(1);
  Random::seed(5);
  int expected[4];
  for (int& v : expected) v = Random::range(0, 1 << 30);
  Random::seed(5);
  UIEffect::instance->FlyCoins();
  wait(2.f);
  for (int v : expected) EXPECT_EQ(Random::range(0, 1 << 30), v);
}

TEST_F(Victory, TheNextLevelControlBuildsTheNextLevelAndClosesThePanel) {
  start(1);
  win_level_one();
  // The next-level button takes no click until the sequence has ended.
  wait(4.2f);
  EXPECT_TRUE(button("NextLevelBTN").click());
  wait(1.f);
  EXPECT_TRUE(game()._playing);
  EXPECT_EQ(InfomationPanel::instance->LevelText->text(), "Level 2");
  EXPECT_FALSE(find("Victorypanel").active_self());
  EXPECT_FALSE(find("BlackPanel").active_self());
}

TEST_F(Victory, AfterTheLastLevelTheCardMakesWayAndTheEmptyScreenCannotBeWon) {
  start(9);  // the last level of the test set: level 1's deal
  win_level_one();
  wait(4.2f);
  EXPECT_TRUE(button("NextLevelBTN").click());
  wait(1.f);
  EXPECT_FALSE(find("Victorypanel").active_self()) << "the card of the last win closes";
  EXPECT_FALSE(find("BlackPanel").active_self());
  EXPECT_TRUE(find("LevelsDone").active_in_hierarchy());
  EXPECT_FALSE(find("RatePanel").active_in_hierarchy()) << "level 10 asks for no rating: it was never played";
  // Nothing on the empty screen gives a win or its gold: not the extra tube, not a check.
  EXPECT_FALSE(button("AddcolumnBTN").interactable());
  // An empty board has no unfinished tube, so a check could take it for solved. It must neither
  // open the panel nor move the stored level past 10.
  game().CheckWin();
  frames(2);
  EXPECT_FALSE(find("Victorypanel").active_self());
  EXPECT_EQ(Preferences::main().get_int("jsud", 0), 10);
}

TEST_F(Victory, ThePopupRewindsAndHidesItselfOnItsOwnTimer) {
  start(1);
  Popupthemmepanel& popup = *Popupthemmepanel::instance;
  Node& body = find("ThemeImage");
  popup.OpenPopUp();
  EXPECT_TRUE(body.active_self());
  wait(1.f);
  // Reopening does not restart the timer. The first opening's routine hides the popup about 2.3 s
  // after that opening: it is still up at 2.2 s and gone at 2.35 s, though the second opening is
  // then only 1.35 s old.
  popup.OpenPopUp();  // the first opening's routine still hides it on its own timer
  wait(1.2f);
  EXPECT_TRUE(body.active_self());
  wait(0.15f);  // 2.35 s after the first opening
  EXPECT_FALSE(body.active_self());
  popup.OpenPopUp();
  popup.ClosePanel();
  EXPECT_FALSE(body.active_self()) << "closing hides at once";
}

TEST_F(Victory, AGrantedThemeIsOneNotOwnedAndShownButNotPutInUseUntilNoneIsLeftThenGold) {
  start(3);
  std::vector<ItemShopControll*> items;
  for (Node* n : Shopcontroll::instance->Theme) items.push_back(n->get<ItemShopControll>());
  const std::string in_use = Stylecontroller::instance->themeuse();
  const float gold_before = gold();
  std::set<std::string> granted;
  // Starts at 1 because the default is owned from the beginning: with n items there are n - 1
  // themes left to grant, one a round.
  for (std::size_t round = 1; round < items.size(); ++round) {
    SCOPED_TRACE(round);
    // The claim does not return what it granted, so the winner is found by comparing ownership
    // before and after it.
    std::set<std::string> owned_before;
    for (ItemShopControll* i : items)
      if (i->equiped()) owned_before.insert(i->IDshop);
    panel().ClaimpThemme();
    ItemShopControll* won = nullptr;
    for (ItemShopControll* i : items)
      if (i->equiped() && !owned_before.count(i->IDshop)) {
        EXPECT_EQ(won, nullptr) << "one theme a claim";
        won = i;
      }
    ASSERT_NE(won, nullptr);
    granted.insert(won->IDshop);
    EXPECT_EQ(find("PopupText").get<Label>()->text(), "enjoy your new theme!");
    EXPECT_TRUE(find("ThemeImage").active_self());
    EXPECT_EQ(find("ThemeImage").get<Image>()->sprite(), won->node().get<Image>()->sprite())
        << "the popup shows the theme's own (redrawn) picture";
    EXPECT_EQ(Stylecontroller::instance->themeuse(), in_use) << "the board keeps its look";
    // Lets the popup hide itself, so that the next round sees it opened by its own claim.
    wait(2.5f);
  }
  EXPECT_EQ(granted.size(), items.size() - 1) << "every theme but the default, none twice";
  // No theme is left to grant, so this claim falls back to gold, the large reward of 350.
  panel().ClaimpThemme();
  EXPECT_EQ(find("PopupText").get<Label>()->text(), "+ 350");
  wait(3.1f);
  EXPECT_FLOAT_EQ(gold(), gold_before + 350.f) << "with every theme owned the claim pays gold";
}

TEST_F(Victory, PastTheLastLevelThePopupSaysSoAndAControlStartsAgain) {
  start(10);  // the test set has 9 levels
  EXPECT_TRUE(game().columnList.empty());
  EXPECT_TRUE(find("ThemeImage").active_self());
  EXPECT_EQ(find("PopupText").get<Label>()->text(), "All levels done!");
  // The message goes away on the popup's own timer; the control that starts again is a separate
  // node and has to outlast it.
  wait(3.f);
  EXPECT_FALSE(find("ThemeImage").active_self());
  ASSERT_TRUE(find("LevelsDone").active_in_hierarchy()) << "the way back stays";
  EXPECT_TRUE(button("ResetALlLevel").click());
  frames(2);
  EXPECT_FALSE(find("LevelsDone").active_self());
  EXPECT_EQ(Preferences::main().get_int("jsud", 0), 1);
  EXPECT_EQ(InfomationPanel::instance->LevelText->text(), "Level 1");
  EXPECT_FALSE(game().columnList.empty());
}

// A win's reward outlives the game: stored with the level, offered again by the next start,
// credited once by the claim.
TEST_F(Victory, AnUnclaimedRewardIsOfferedAgainAfterARestartAndPaidByTheWonLevel) {
  // The two levels pay different amounts, so the gold shows which level the claim was reckoned by.
  const std::string levels = reward_levels();
  start(1, levels);
  win_reward_level();
  wait(1.f);
  EXPECT_EQ(Preferences::main().get_int("jsud", 0), 2);
  EXPECT_EQ(Preferences::main().get_int(Victorypanel::kUnclaimedKey, 0), 1) << "stored with the win";
  app.reset();  // the game ends before the claim

  // Level 0 names no level: the game goes on from the stored one, here level 2, and finds the
  // unclaimed reward of level 1 beside it.
  start(0, levels);
  EXPECT_FALSE(game()._playing) << "the card covers the board of level 2";
  wait(4.2f);
  EXPECT_TRUE(find("Victorypanel").active_in_hierarchy());
  EXPECT_EQ(find("WonLevelText").get<Label>()->text(), "Level 1");
  EXPECT_TRUE(button("NextLevelBTN").interactable());
  ASSERT_TRUE(button("ClaimpThemeOrGold").click());
  // Level 1 always pays 350 and level 2, now on the board, always 150: the won level's counts.
  EXPECT_EQ(gold(), 350.f);
  // The claim removes the key along with paying; were it left, the next start would offer the same
  // reward again.
  EXPECT_FALSE(Preferences::main().has_key(Victorypanel::kUnclaimedKey));
  wait(1.f);
  app.reset();

  start(0, levels);
  wait(4.2f);
  EXPECT_FALSE(find("Victorypanel").active_in_hierarchy()) << "a claimed reward is not offered twice";
  EXPECT_TRUE(game()._playing);
  EXPECT_EQ(gold(), 350.f);
  EXPECT_EQ(InfomationPanel::instance->LevelText->text(), "Level 2");
}

TEST_F(Victory, NoPanelOverTheCardOfAnOfferedRewardLetsTheBoardBePlayedUnderIt) {
  // Killed after winning level 9: the board behind the card is level 10, which asks for a rating.
  stored = [](Preferences& p) {
    p.set_int("jsud", 10);
    p.set_int(Victorypanel::kUnclaimedKey, 9);
  };
  // Level 10 has to exist for its rating prompt to come up, and the test set ends at 9, so this
  // start uses the assets folder of the game.
  start(0, GT_ASSETS_DIR);
  wait(4.2f);
  EXPECT_TRUE(find("Victorypanel").active_in_hierarchy());
  EXPECT_FALSE(find("RatePanel").active_in_hierarchy()) << "not over the card";
  PausePanel::instance->OpenPause(true);
  wait(0.5f);
  // Closing the pause panel normally lets the board play again. With the card still open it must
  // not.
  PausePanel::instance->OpenPause(false);
  EXPECT_FALSE(game()._playing) << "a win under the card would take the place of the reward on offer";
  // Claim first, then go on: moving to the next level gives up a reward that has not been claimed.
  ASSERT_TRUE(button("ClaimpThemeOrGold").click());
  ASSERT_TRUE(button("NextLevelBTN").click());
  wait(1.f);
  EXPECT_TRUE(find("RatePanel").active_in_hierarchy()) << "the prompt comes with the rebuilt level";
}

TEST_F(Victory, GoingOnWithoutAClaimLeavesTheRewardBehind) {
  start(1, reward_levels());
  win_reward_level();
  wait(4.2f);
  // Going on drops the stored reward as well as closing the card, so the restart below has nothing
  // to offer and the gold stays at 0.
  ASSERT_TRUE(button("NextLevelBTN").click());
  wait(1.f);
  EXPECT_FALSE(Preferences::main().has_key(Victorypanel::kUnclaimedKey));
  app.reset();
  start(0, reward_levels());
  wait(4.2f);
  EXPECT_FALSE(find("Victorypanel").active_in_hierarchy());
  EXPECT_EQ(gold(), 0.f);
}

TEST_F(Victory, TheLevelAndItsRewardAreStoredTogetherOrNotAtAll) {
  start(1, reward_levels());
  // Refuses only the reward's key. The new level could be stored by itself, so a 1 on the disk
  // below shows that both belong to one write.
  ASSERT_TRUE(refuse_writes(Preferences::main().file(), "NEW.key = 'reward_level'"));
  win_reward_level();
  wait(1.f);
  // The level without its reward would be the forfeit of a kill right after the win: the
  // disk has neither, and the game goes on with both.
  auto disk = Preferences::open(data.path());
  EXPECT_EQ(disk->get_int("jsud", 0), 1);
  EXPECT_FALSE(disk->has_key(Victorypanel::kUnclaimedKey));
  // Memory runs ahead of the disk here: the game already counts level 2 and the reward of level 1
  // as stored.
  EXPECT_EQ(Preferences::main().get_int("jsud", 0), 2);
  EXPECT_EQ(Preferences::main().get_int(Victorypanel::kUnclaimedKey, 0), 1);
}

TEST_F(Victory, ARefusingStoreSaysSoOnScreenAndWritesWhatItHeldOnceItTakesWritesAgain) {
  start(1, reward_levels());
  EXPECT_FALSE(find("SaveNotice").active_in_hierarchy());
  // The text is a condition tested on each write, and "1" is true for all of them, unlike the
  // tests that name one key.
  ASSERT_TRUE(refuse_writes(Preferences::main().file(), "1"));  // a full disk
  win_reward_level();
  wait(4.2f);
  EXPECT_TRUE(find("SaveNotice").active_in_hierarchy());
  EXPECT_EQ(find("SaveNotice").get<Label>()->text(), "progress will not be saved");
  ASSERT_TRUE(button("ClaimpThemeOrGold").click());
  wait(3.5f);
  EXPECT_EQ(gold(), 350.f) << "play goes on in memory";
  EXPECT_EQ(Preferences::open(data.path())->get_int("jsud", 0), 1) << "nothing reached the disk";

  ASSERT_TRUE(allow_writes(Preferences::main().file()));
  // Lifting the refusal writes nothing by itself; this click causes the next write, and the values
  // held in memory go out with it. The disk then has level 2, the 350 gold and no unclaimed
  // reward, as if it had never refused.
  ASSERT_TRUE(button("NextLevelBTN").click());
  wait(1.f);
  EXPECT_FALSE(find("SaveNotice").active_in_hierarchy());
  auto disk = Preferences::open(data.path());
  EXPECT_EQ(disk->get_int("jsud", 0), 2);
  EXPECT_EQ(disk->get_float(CoinManager::kCoinKey, 0.f), 350.f);
  EXPECT_FALSE(disk->has_key(Victorypanel::kUnclaimedKey));
}

}  // namespace
}  // namespace gt::test
