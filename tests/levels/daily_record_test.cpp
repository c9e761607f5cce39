// The record of daily wins: a streak grows by a day solved after the day before, a missed
// day ends it, the best stays, and a day pays once.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "levels/daily.h"
#include "levels/level_library.h"
#include "platform/prefs/preferences.h"

namespace gt {
namespace {

class DailyRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { Preferences::set_main(Preferences::open_in_memory()); }
  void TearDown() override { Preferences::set_main(Preferences::open_in_memory()); }
  static CalendarDate day(int32_t d) { return date_of_day(day_number({2026, 2, 25}) + d); }
};

TEST_F(DailyRecordTest, StreaksGrowDayByDayAndAMissedDayEndsThem) {
  struct Step {
    int32_t win;          // day won (offset from 25 February 2026)
    int32_t look;         // day looked at after it
    int32_t streak;       // as shown that day
    int32_t best;
  };
  const std::vector<Step> steps = {
      {0, 0, 1, 1},  {1, 1, 2, 2},  {2, 2, 3, 3},  // 25, 26, 27 February
      {3, 4, 4, 4},                                // the 28th, looked at on 1 March: still running
      {4, 6, 0, 5},                                // 1 March won; the 2nd missed, seen on the 3rd
      {6, 6, 1, 5},                                // a new streak from the 3rd
      {7, 7, 2, 5},
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(DailyRecord::record_win(day(s.win))) << s.win;
    const DailyStatus status = DailyRecord::status(day(s.look));
    EXPECT_EQ(status.streak, s.streak) << "won " << s.win << ", looked " << s.look;
    EXPECT_EQ(status.best_streak, s.best) << s.win;
    EXPECT_EQ(status.solved, s.win == s.look) << s.win;
  }
  // The months keep their own days: February 25-28, March 1, 3, 4.
  EXPECT_EQ(DailyRecord::solved_days(2026, 2), 0xFu << 24);
  EXPECT_EQ(DailyRecord::solved_days(2026, 3), 0b1101u);
  EXPECT_EQ(DailyRecord::status(day(7)).month_solved, 0b1101u);
}

TEST_F(DailyRecordTest, ADayIsWonOnceAndASecondWinWritesNothing) {
  ASSERT_TRUE(DailyRecord::record_win({2026, 5, 31}));
  EXPECT_FALSE(DailyRecord::record_win({2026, 5, 31}));
  const DailyStatus s = DailyRecord::status({2026, 5, 31});
  EXPECT_TRUE(s.solved);
  EXPECT_EQ(s.streak, 1);
  EXPECT_EQ(DailyRecord::solved_days(2026, 5), 1u << 30);
}

TEST_F(DailyRecordTest, StoredValuesThatMakeNoSenseReadAsNoStreak) {
  Preferences& store = Preferences::main();
  struct Case {
    const char* last;
    int32_t streak;
    int32_t shown;
  };
  const Case cases[] = {{"yesterday", 7, 0}, {"2026-06-09", -4, 0}, {"2026-06-09", 3, 3}, {"2026-06-12", 3, 0}};
  for (const Case& c : cases) {
    store.set_text(DailyRecord::kLastKey, c.last);
    store.set_int(DailyRecord::kStreakKey, c.streak);
    store.set_int(DailyRecord::kBestKey, -1);
    const DailyStatus s = DailyRecord::status({2026, 6, 10});
    EXPECT_EQ(s.streak, c.shown) << c.last << " " << c.streak;
    EXPECT_EQ(s.best_streak, 0);
  }
  // A win after a stored day in the future (a clock set back) starts a streak afresh.
  store.set_text(DailyRecord::kLastKey, "2026-06-12");
  ASSERT_TRUE(DailyRecord::record_win({2026, 6, 10}));
  EXPECT_EQ(DailyRecord::status({2026, 6, 10}).streak, 1);
}

TEST_F(DailyRecordTest, TheChapterSizeIsTheMedianColourCountOfItsLevels) {
  const auto levels = std::make_shared<LevelLibrary>(GT_ASSETS_DIR);
  const DailySize first = chapter_size(*levels, 1);
  const DailySize same = chapter_size(*levels, 50);
  const DailySize later = chapter_size(*levels, 1990);
  EXPECT_EQ(first, same) << "levels 1 and 50 share a chapter";
  EXPECT_EQ(first.empties, 2);
  EXPECT_LT(first.colours, later.colours);
  EXPECT_EQ(later.colours, kBallPaletteSize);
  EXPECT_EQ(chapter_size(*levels, 999999), (DailySize{3, 2})) << "no level there to measure";
}

}  // namespace
}  // namespace gt

namespace gt {
namespace {

std::vector<std::vector<int32_t>> tubes_of(const DailyPuzzle& p) {
  std::vector<std::vector<int32_t>> out;
  for (const TubeState& t : tube_states(p.level)) out.push_back(t.balls);
  return out;
}

TEST(DailyMakerTest, OnAThreadOrInSlicesItMakesTheBoardOfOneWholeDeal) {
  const CalendarDate date{2026, 8, 14};
  const DailySize size{12, 2};
  const DailyPuzzle whole = make_daily_puzzle(date, size);
  for (bool threaded : {true, false}) {
    SCOPED_TRACE(threaded ? "thread" : "slices");
    DailyMaker maker(threaded);
    EXPECT_EQ(maker.poll(), nullptr) << "nothing asked for yet";
    maker.request(date, size);
    const DailyPuzzle* made = nullptr;
    // A frame's poll never blocks: it is asked again until the puzzle is there.
    for (int polls = 0; polls < 20000 && !(made = maker.poll()); ++polls)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(tubes_of(*made), tubes_of(whole));
    EXPECT_EQ(made->solution, whole.solution);
    // Asked again for the same day, it keeps what it made; another day replaces it.
    maker.request(date, size);
    EXPECT_EQ(maker.poll(), made);
    maker.request({2026, 8, 15}, size);
    const DailyPuzzle* next = maker.wait();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->date, (CalendarDate{2026, 8, 15}));
    EXPECT_NE(tubes_of(*next), tubes_of(whole));
  }
}

}  // namespace
}  // namespace gt
