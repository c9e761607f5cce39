// The game killed during play, again and again, at random moments of a win, its claim, the
// count-up, the way to the next level and the paid roulette. After every kill: the store is
// intact (never moved aside, no error on opening it), the stored level never goes back, every
// won reward is either credited exactly once or still on offer, and gold is charged for a theme
// if and only if the theme was granted.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "economy/coin_manager.h"
#include "levels/daily.h"
#include "levels/level_library.h"
#include "economy/item_shop_controll.h"
#include "panels/shopcontroll.h"
#include "panels/victorypanel.h"
#include "look/theme.h"
#include "platform/log/log.h"
#include "platform/prefs/preferences.h"
#include "support/run_game.h"
#include "support/scratch_dir.h"

namespace gt::test {
namespace {
namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kKills = 40;  // each run is several times slower under the sanitizers
// How long after the last move's state a kill of a daily win may land at first, in microseconds:
// about as long as the frames from there to the win take and as long again (on a loaded machine
// they take longer: the spread widens while no kill has landed after a win).
constexpr int kDailyKillSpread = 40000;
#else
constexpr int kKills = 120;
constexpr int kDailyKillSpread = 6000;
#endif

// The "level" of the last state the game printed, or 0 (a log entry's "level" is a word).
int stored_level_printed(const fs::path& out) {
  const std::string text = slurp(out);
  for (std::size_t at = text.rfind("\"level\":"); at != std::string::npos && at > 0;
       at = text.rfind("\"level\":", at - 1))
    if (std::isdigit(static_cast<unsigned char>(text[at + 8]))) return std::atoi(text.c_str() + at + 8);
  return 0;
}

// What the store holds of the player's earnings.
struct Holdings {
  int level = 0;
  int unclaimed = 0;  // the won level whose reward is on offer, or 0
  float gold = 0.f;
  int themes = 0;  // themes stored as owned
};

Holdings holdings(const Preferences& prefs) {
  Holdings h;
  h.level = prefs.get_int("jsud", 0);
  h.unclaimed = prefs.get_int(Victorypanel::kUnclaimedKey, 0);
  h.gold = prefs.get_float(CoinManager::kCoinKey, 0.f);
  for (const auto& [key, value] : prefs.all())
    if (const auto* text = std::get_if<std::string>(&value); text && *text == ItemShopControll::kOwnedText)
      h.themes += key == kDefaultThemeId ? 0 : 1;  // the first theme is everyone's, free
  return h;
}

TEST(KillDuringPlay, NothingEarnedIsLostOrPaidTwiceWhereverTheKillLands) {
  // The first 500 shipped levels, linked: reading all 2000 at each start would be most of the
  // run time (in the sanitizer build), and the kills below never get this far.
  constexpr int kLevels = 500;
  ScratchDir scratch;
  const fs::path data = scratch / "data";
  const fs::path assets = scratch / "assets";
  fs::create_directories(assets / "Level");
  for (int n = 1; n <= kLevels; ++n) {
    const std::string name = "Level" + std::to_string(n) + ".json";
    fs::create_symlink(fs::path(GT_ASSETS_DIR) / "Level" / name, assets / "Level" / name);
  }
  // Play, with a state every few frames that says which level is stored by now.
  {
    std::ofstream script(scratch / "play");
    for (int i = 0; i < 20000; ++i) script << "state\nframes 20\n";
  }
  // The paid roulette, again and again (a press while one runs, or without the gold, is ignored).
  {
    std::ofstream script(scratch / "roulette");
    script << "press ShopBTN\nframes 30\n";
    for (int i = 0; i < 200; ++i) {
      script << "press GetThemevs3000G\n";
      for (int j = 0; j < 20; ++j) script << "state\nframes 20\n";  // a walk lasts up to 6 s
    }
  }
  Log::init(LogOptions{.level = LogLevel::Info, .console = false, .capture = true});

  std::mt19937 random(22);
  Holdings before;
  before.level = 1;  // a fresh install stores level 1 at its start
  int live_kills = 0, roulette_kills = 0, rewards_credited = 0, themes_bought = 0;
  for (int run = 0; run < kKills; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const bool roulette = run % 4 == 3;
    if (roulette) {
      // Enough gold for a theme or two, whatever the rewards have brought so far.
      auto prefs = Preferences::open(data);
      prefs->set_float(CoinManager::kCoinKey, before.gold + 2.f * Shopcontroll::kThemePrice);
      // Themes won earlier go back on sale, so that later walks still have one to grant.
      for (const auto& [key, value] : prefs->all())
        if (const auto* text = std::get_if<std::string>(&value);
            text && *text == ItemShopControll::kOwnedText && key != kDefaultThemeId)
          prefs->delete_key(key);
      before = holdings(*prefs);
    }
    fs::remove(scratch / "stdout");  // the wait below must see this run's first state
    std::vector<std::string> args{"--headless", "--scene", "GamePlay", "--assets", assets.string(),
                                  "--data-dir", data.string(), "--seed", std::to_string(run)};
    if (!roulette) args.push_back("--autoplay");
    const pid_t child = spawn_game(args, scratch.path(), (scratch / (roulette ? "roulette" : "play")).string());
    ASSERT_GT(child, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Play runs wait for a win (so the store is being written); the kill then lands anywhere
    // from the win to well past the next level's start. Roulette runs kill anywhere in the
    // first walks.
    const int after = roulette ? 0 : std::max(before.level, 1);
    while (stored_level_printed(scratch / "stdout") <= after && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 400)(random)));
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        ++live_kills;
        roulette_kills += roulette ? 1 : 0;
      }
    }

    Log::capture().clear();
    Holdings now;
    {
      auto prefs = Preferences::open(data);
      ASSERT_TRUE(prefs->is_persistent());
      now = holdings(*prefs);
    }
    EXPECT_GE(now.level, before.level) << "the stored level went back";
    EXPECT_TRUE(now.unclaimed == 0 || now.unclaimed == now.level - 1)
        << "a reward on offer belongs to the level just won: " << now.unclaimed << " at level " << now.level;
    // Every offer of this run (the one it started with and one per win) was either claimed or
    // is still on offer: the autoplayer claims each before it goes on.
    const int offers = (before.unclaimed > 0 ? 1 : 0) + (now.level - before.level);
    const int credited = offers - (now.unclaimed > 0 ? 1 : 0);
    // Each credit is 150 or 350 gold and each theme costs 3000: the gold left over must be
    // exactly `credited` rewards. One credit too many or too few leaves 150 over a multiple of 200.
    const int delta = static_cast<int>(now.gold - before.gold) + (now.themes - before.themes) * Shopcontroll::kThemePrice;
    const int big = (delta - Victorypanel::kSmallReward * credited);
    EXPECT_TRUE(big % (Victorypanel::kBigReward - Victorypanel::kSmallReward) == 0 && big >= 0 &&
                big / (Victorypanel::kBigReward - Victorypanel::kSmallReward) <= credited)
        << "gold " << before.gold << " -> " << now.gold << ", themes " << before.themes << " -> " << now.themes
        << ", " << credited << " rewards credited";
    if (roulette) {
      EXPECT_EQ(now.level, before.level) << "nobody played in a roulette run";
    }
    rewards_credited += credited;
    themes_bought += now.themes - before.themes;
    for (const LogEntry& e : Log::capture().take())
      EXPECT_NE(e.level, "error") << e.text;
    for (const auto& entry : fs::directory_iterator(data))
      EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
          << entry.path();
    before = now;
  }
  Log::init(LogOptions{});
  EXPECT_GE(live_kills, kKills * 9 / 10) << "most kills must land while the game plays";
  EXPECT_GT(before.level, 1) << "the game made progress between the kills";
  EXPECT_LE(before.level, kLevels) << "every kill met a board in play, not the end of the levels";
  EXPECT_GT(rewards_credited, 0);
  EXPECT_GT(themes_bought, 0) << "some roulette runs got as far as a theme";
  RecordProperty("kills_during_play", live_kills);
  RecordProperty("roulette_kills", roulette_kills);
  RecordProperty("level_reached", before.level);
  RecordProperty("rewards_credited", rewards_credited);
  RecordProperty("themes_bought", themes_bought);
}

TEST(KillDuringPlay, ADailyWinKeepsItsDayStreakAndGoldTogetherWhereverTheKillLands) {
  // Day after day the daily puzzle is won, and the game killed around the win: after each
  // kill the day is solved with its gold paid and the streak one longer, or none of it.
  constexpr int kLevel = 31;
  constexpr int kDays = kKills / 6;
  ScratchDir scratch;
  const fs::path data = scratch / "data";
  const auto levels = std::make_shared<LevelLibrary>(GT_ASSETS_DIR);
  std::mt19937 random(24);
  int kills_before_win = 0, kills_after_win = 0;
  int spread = kDailyKillSpread;
  int stored_streak = 0;  // the streak key before the run
  bool yesterday_solved = false;
  float gold = 0.f;
  const int64_t first = day_number({2027, 2, 20});
  for (int d = 0; d < kDays; ++d) {
    const CalendarDate date = date_of_day(first + d);
    SCOPED_TRACE(format_date(date));
    const DailyPuzzle p = make_daily_puzzle(date, chapter_size(*levels, kLevel));
    // A state after every move but the last, so the test knows when the win comes near.
    {
      std::ofstream script(scratch / "daily");
      script << "press DailyBTN\nwait 0.3\npress DailyPlay\nwait 0.5\n";
      for (std::size_t m = 0; m < p.solution.size(); ++m) {
        if (m + 1 == p.solution.size()) script << "state\n";
        script << "tap-tube " << p.solution[m].from_id << "\ntap-tube " << p.solution[m].to_id << "\nwait 0.4\n";
      }
      for (int i = 0; i < 400; ++i) script << "frames 5\n";
      script << "state\n";
    }
    fs::remove(scratch / "stdout");
    const pid_t child = spawn_game({"--headless", "--scene", "GamePlay", "--assets", GT_ASSETS_DIR, "--data-dir",
                                    data.string(), "--seed", "1", "--level", std::to_string(kLevel), "--date",
                                    format_date(date)},
                                   scratch.path(), (scratch / "daily").string());
    ASSERT_GT(child, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (slurp(scratch / "stdout").empty() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, spread)(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    auto prefs = Preferences::open(data);
    ASSERT_TRUE(prefs->is_persistent());
    Preferences* store = prefs.get();
    const float now_gold = store->get_float(CoinManager::kCoinKey, 0.f);
    const uint32_t month = static_cast<uint32_t>(store->get_int(DailyRecord::month_key(date.year, date.month), 0));
    const bool solved = (month >> (date.day - 1)) & 1u;
    const int now_streak = store->get_int(DailyRecord::kStreakKey, 0);
    if (solved) {
      ++kills_after_win;
      EXPECT_FLOAT_EQ(now_gold, gold + kDailyGold);
      EXPECT_EQ(now_streak, yesterday_solved ? stored_streak + 1 : 1);
      EXPECT_EQ(store->get_text(DailyRecord::kLastKey), format_date(date));
    } else {
      ++kills_before_win;
      if (kills_after_win == 0) spread = std::min(spread * 2, 2'000'000);
      EXPECT_FLOAT_EQ(now_gold, gold) << "gold without the day";
      EXPECT_EQ(now_streak, stored_streak) << "a streak without the day";
    }
    stored_streak = now_streak;
    yesterday_solved = solved;  // a day missed: the next win starts afresh
    EXPECT_EQ(store->get_int("jsud", 0), kLevel) << "the stored level stays";
    gold = now_gold;
    for (const auto& entry : fs::directory_iterator(data))
      EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
  }
  RecordProperty("daily_kills_before_win", kills_before_win);
  RecordProperty("daily_kills_after_win", kills_after_win);
  EXPECT_GT(kills_after_win, 0) << "some kills landed after a win";
}

}  // namespace
}  // namespace gt::test
