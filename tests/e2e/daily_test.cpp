// The daily puzzle played through the driver across runs of the game with `--date`: the same
// date deals the same board on two installs and another date another; wins make a streak that
// a missed day ends, pay once a day and leave the stored level where it was.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "levels/daily.h"
#include "levels/level_library.h"
#include "platform/assets/json.h"
#include "support/run_game.h"
#include "support/scratch_dir.h"

namespace gt::test {
namespace {

constexpr int kLevel = 61;  // in the second chapter, and no tenth level (no rating prompt)
constexpr const char* kOpenAndPlay = "press DailyBTN\nwait 0.3\npress DailyPlay\nwait 0.5\nstate\n";

class DailyDriver : public ::testing::Test {
 protected:
  std::vector<Json> run(const std::string& install, const std::string& date, const std::string& script) {
    const GameRun r = run_script({"--headless", "--scene", "GamePlay", "--data-dir", (scratch / install).string(),
                                  "--assets", GT_ASSETS_DIR, "--seed", "1", "--level", std::to_string(kLevel),
                                  "--date", date},
                                 scratch.path(), script);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return driver_states(r);
  }
  static Json balls(const Json& state) {
    Json out = Json::array();
    for (const Json& t : state["board"]["tubes"]) out.push_back(t["balls"]);
    return out;
  }
  // The taps of the date's proved solution, as the game deals it for the chapter of kLevel.
  static std::string solution_taps(const std::string& date) {
    static const auto levels = std::make_shared<LevelLibrary>(GT_ASSETS_DIR);
    const DailyPuzzle p = make_daily_puzzle(*parse_date(date), chapter_size(*levels, kLevel));
    std::string taps;
    for (const Move& m : p.solution)
      taps += "tap-tube " + std::to_string(m.from_id) + "\ntap-tube " + std::to_string(m.to_id) + "\nwait 0.4\n";
    return taps;
  }

  ScratchDir scratch;
};

TEST_F(DailyDriver, TheSameDateDealsTheSameBoardOnTwoInstallsAndAnotherDateAnother) {
  const std::vector<Json> first = run("one", "2026-03-04", std::string("state\n") + kOpenAndPlay);
  const std::vector<Json> second = run("two", "2026-03-04", kOpenAndPlay);
  const std::vector<Json> next_day = run("one", "2026-03-05", kOpenAndPlay);
  ASSERT_EQ(first.size(), 2u);
  ASSERT_EQ(second.size(), 1u);
  ASSERT_EQ(next_day.size(), 1u);
  const Json& daily = first[1];
  EXPECT_EQ(daily["labels"]["LevelText"], "Daily");
  EXPECT_EQ(daily["level"], kLevel);
  EXPECT_TRUE(daily["playing"].get<bool>());
  EXPECT_NE(balls(daily), balls(first[0])) << "the daily board is not the stored level's";
  EXPECT_EQ(balls(daily), balls(second[0]));
  EXPECT_NE(balls(daily), balls(next_day[0]));
  EXPECT_EQ(daily["daily"]["date"], "2026-03-04");
  EXPECT_EQ(next_day[0]["daily"]["date"], "2026-03-05");
}

TEST_F(DailyDriver, AStreakRunsAcrossDatesAndAMissedDayEndsIt) {
  struct Day {
    const char* date;
    int streak_before, streak_after, best_after, paid;
  };
  const std::vector<Day> days = {
      {"2026-03-04", 0, 1, 1, kDailyGold},
      {"2026-03-04", 1, 1, 1, 0},  // won again the same day: no gold
      {"2026-03-05", 1, 2, 2, kDailyGold},
      {"2026-03-07", 0, 1, 2, kDailyGold},  // the 6th was missed
  };
  double gold = 0;
  for (const Day& d : days) {
    SCOPED_TRACE(d.date);
    const std::vector<Json> s = run("player", d.date,
                                    std::string("state\n") + kOpenAndPlay + solution_taps(d.date) +
                                        "wait 1\nstate\npress DailyPlay\nwait 0.5\nstate\n");
    ASSERT_EQ(s.size(), 4u);
    const Json& before = s[0];
    const Json& won = s[2];
    const Json& back = s[3];
    if (&d == &days.front()) gold = before["gold"].get<double>();
    EXPECT_EQ(before["daily"]["streak"], d.streak_before);
    EXPECT_EQ(won["daily"], (Json{{"date", d.date}, {"solved", true}, {"streak", d.streak_after},
                                  {"best_streak", d.best_after}}));
    EXPECT_TRUE(won["panels"]["DailyPanel"].get<bool>()) << "the calendar shows the win";
    EXPECT_FALSE(won["panels"]["Victorypanel"].get<bool>());
    EXPECT_DOUBLE_EQ(won["gold"].get<double>(), gold + d.paid);
    gold += d.paid;
    // Back on the road: the stored level as it was, its board rebuilt.
    EXPECT_EQ(back["level"], kLevel);
    EXPECT_EQ(back["labels"]["LevelText"], "Level " + std::to_string(kLevel));
    EXPECT_EQ(balls(back), balls(before));
    EXPECT_FALSE(back["panels"]["DailyPanel"].get<bool>());
    EXPECT_TRUE(back["playing"].get<bool>());
  }
}

}  // namespace
}  // namespace gt::test
