// The daily deal: calendar arithmetic, and a board that depends on the date alone, whose
// kept solution is a shortest one, however the work is sliced.

#include <gtest/gtest.h>

#include <set>

#include "rules/daily_deal.h"

namespace gt {
namespace {

// The form is strict: four, two and two digits with dashes, and nothing before or after. Year 0 is
// refused. Leap days follow the Gregorian rule, so 2000 has one and 1900 has not.
TEST(DailyDate, ParsesRealDaysOnlyAndWritesThemBack) {
  struct Case {
    const char* text;
    bool ok;
  };
  const Case cases[] = {
      {"2026-03-04", true},  {"2024-02-29", true},  {"2000-02-29", true},  {"0001-01-01", true},
      {"2023-02-29", false}, {"1900-02-29", false}, {"2026-13-01", false}, {"2026-00-10", false},
      {"2026-04-31", false}, {"2026-4-01", false},  {"2026-04-01 ", false}, {"2026/04/01", false},
      {"0000-01-01", false}, {"", false},           {"+026-04-01", false},
  };
  for (const Case& c : cases) {
    const auto d = parse_date(c.text);
    EXPECT_EQ(d.has_value(), c.ok) << c.text;
    if (d) {
      EXPECT_EQ(format_date(*d), c.text);
    }
  }
}

// Day 0 is 1970-01-01, earlier days are negative, and weekdays count from 0 for Monday.
TEST(DailyDate, DayNumbersRunWithoutGapsAcrossMonthsYearsAndLeapDays) {
  EXPECT_EQ(day_number({1970, 1, 1}), 0);
  EXPECT_EQ(day_number({2000, 3, 1}), 11017);
  EXPECT_EQ(day_number({1969, 12, 31}), -1);
  EXPECT_EQ(weekday({1970, 1, 1}), 3);   // a Thursday
  EXPECT_EQ(weekday({2026, 12, 26}), 5);  // a Saturday
  // Walking day by day from 1899 to 2101 meets every date once, in order.
  CalendarDate expect{1899, 1, 1};
  for (int64_t n = day_number(expect); n <= day_number({2101, 12, 31}); ++n) {
    const CalendarDate got = date_of_day(n);
    ASSERT_EQ(got, expect) << n;
    ASSERT_EQ(day_number(got), n);
    // The remainder of a negative number is negative in C++, so 7 is added before the second one.
    // For day -4, (-4 + 3) % 7 is -1, which becomes 6, a Sunday.
    ASSERT_EQ(weekday(got), ((n + 3) % 7 + 7) % 7);
    // The expected date is carried forward by hand, independently of date_of_day(), so a skipped
    // or repeated day shows up at once.
    if (++expect.day > days_in_month(expect.year, expect.month)) {
      expect.day = 1;
      if (++expect.month > 12) {
        expect.month = 1;
        ++expect.year;
      }
    }
  }
}

// A set keeps equal boards once: two deals of the same date leave one entry, and seven further
// dates bring it to eight. Seven colours and two empty tubes make the nine tubes.
TEST(DailyDeal, TheSameDateDealsTheSameBoardAndOtherDatesOthers) {
  const DailySize size{7, 2};
  const DailyPuzzle a = make_daily_puzzle({2026, 3, 4}, size);
  const DailyPuzzle b = make_daily_puzzle({2026, 3, 4}, size);
  EXPECT_EQ(tube_states(a.level).size(), 9u);
  std::set<std::vector<std::vector<int32_t>>> boards;
  for (const DailyPuzzle* p : {&a, &b}) {
    std::vector<std::vector<int32_t>> tubes;
    for (const TubeState& t : tube_states(p->level)) tubes.push_back(t.balls);
    boards.insert(tubes);
  }
  EXPECT_EQ(boards.size(), 1u);
  for (int day = 5; day < 12; ++day) {
    std::vector<std::vector<int32_t>> tubes;
    for (const TubeState& t : tube_states(make_daily_puzzle({2026, 3, day}, size).level)) tubes.push_back(t.balls);
    boards.insert(tubes);
  }
  EXPECT_EQ(boards.size(), 8u) << "a week of days deals a week of boards";
}

// The colour count doubles as the day of the month, so each size is tried on a different date.
TEST(DailyDeal, ItsSolutionWinsAndNoShorterOneExists) {
  for (int32_t colours : {3, 6, 9, 12}) {
    const DailyPuzzle p = make_daily_puzzle({2027, 1, colours}, {colours, 2});
    ASSERT_EQ(p.size, (DailySize{colours, 2}));
    // Played by the tap rules on the tubes as dealt.
    std::vector<TubeState> tubes = tube_states(p.level);
    // Moves name tubes by id, not by position. An unknown id is reported with ADD_FAILURE because
    // gtest's ASSERT macros cannot be used in a function that returns a value; the first tube is
    // returned only to have something to refer to.
    const auto tube = [&](int32_t id) -> std::vector<int32_t>& {
      for (TubeState& t : tubes)
        if (t.id == id) return t.balls;
      ADD_FAILURE() << "no tube " << id;
      return tubes.front().balls;
    };
    for (const Move& m : p.solution) {
      std::vector<int32_t>& from = tube(m.from_id);
      std::vector<int32_t>& to = tube(m.to_id);
      ASSERT_FALSE(from.empty()) << colours;
      ASSERT_LT(to.size(), static_cast<size_t>(kTubeCapacity)) << colours;
      ASSERT_TRUE(to.empty() || to.back() == from.back()) << colours;
      to.push_back(from.back());
      from.pop_back();
    }
    for (const TubeState& t : tubes) {
      const bool sorted = t.balls.empty() || (t.balls.size() == static_cast<size_t>(kTubeCapacity) &&
                                              std::set<int32_t>(t.balls.begin(), t.balls.end()).size() == 1);
      EXPECT_TRUE(sorted) << colours << " tube " << t.id;
    }
    // An independent search with a far larger budget finds nothing shorter.
    const SolveResult wide = solve(p.level, {.shortest = true, .shortest_budget = 2'000'000, .max_positions = 2'000'000});
    // Without this the comparison below would prove nothing: a search that ran out of budget may
    // have missed a shorter solution. Only lengths are compared, since a board can have several
    // shortest solutions.
    ASSERT_TRUE(wide.optimal) << colours;
    EXPECT_EQ(wide.moves.size(), p.solution.size()) << colours;
  }
}

// Slices are cut by time, so they fall in different places on every run. Neither the board nor the
// solution may depend on where the work was interrupted.
TEST(DailyDeal, SlicesOfWorkEndInTheBoardOfOneWholeRun) {
  const CalendarDate date{2026, 7, 19};
  const DailyPuzzle whole = make_daily_puzzle(date, {11, 2});
  DailyDeal sliced(date, {11, 2});
  int slices = 0;
  while (!sliced.run_for(0.0005)) ++slices;
  // At least one call must have returned unfinished, or the deal was never really sliced.
  EXPECT_GT(slices, 0);
  EXPECT_EQ(tube_states(sliced.puzzle().level).size(), tube_states(whole.level).size());
  for (size_t i = 0; i < whole.level.column.size(); ++i) {
    std::vector<int32_t> a, b;
    for (const BallAsset& x : whole.level.column[i].balls) a.push_back(x.ID);
    for (const BallAsset& x : sliced.puzzle().level.column[i].balls) b.push_back(x.ID);
    EXPECT_EQ(a, b) << i;
  }
  EXPECT_EQ(sliced.puzzle().solution, whole.solution);
}

// Sizes are brought into range, not refused. The colour count is checked as an upper bound, so a
// deal with fewer colours also passes, and even the smallest board needs at least two moves.
TEST(DailyDeal, SizesOutsideTheBoardsLimitsAreBroughtInside) {
  struct Case {
    DailySize asked;
    DailySize dealt;
  };
  const Case cases[] = {{{0, 0}, {3, 1}}, {{40, 2}, {12, 2}}, {{12, 9}, {12, 2}}, {{-5, -5}, {3, 1}}};
  for (const Case& c : cases) {
    const DailyPuzzle p = make_daily_puzzle({2026, 1, 1}, c.asked);
    EXPECT_LE(p.size.colours, c.dealt.colours);
    EXPECT_LE(static_cast<int32_t>(p.level.column.size()), kMaxLevelTubes);
    EXPECT_GE(p.best(), 2);
  }
}

}  // namespace
}  // namespace gt
