#pragma once
// The daily puzzle's board: dealt from the calendar date alone (and the size the player's
// chapter plays at), so every machine deals the same board on the same date, and kept only
// once the solver has proved its shortest solution. Pure; the deal can run in slices for a
// thread that must not block.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rules/level.h"
#include "rules/solver.h"

namespace gt {

/// A day of the proleptic Gregorian calendar.
struct CalendarDate {
  int32_t year = 1970;
  int32_t month = 1;  // 1..12
  int32_t day = 1;    // 1..days_in_month
  bool operator==(const CalendarDate&) const = default;
  auto operator<=>(const CalendarDate&) const = default;
};

/// Days in `month` of `year`.
int32_t days_in_month(int32_t year, int32_t month);
/// "YYYY-MM-DD" with a real day of years 1..9999; nothing for anything else.
std::optional<CalendarDate> parse_date(std::string_view text);
/// "YYYY-MM-DD".
std::string format_date(const CalendarDate& date);
/// Days since 1970-01-01 (negative before it).
int64_t day_number(const CalendarDate& date);
CalendarDate date_of_day(int64_t day);
/// 0 for Monday .. 6 for Sunday.
int32_t weekday(const CalendarDate& date);

/// The size a daily board is dealt at.
struct DailySize {
  int32_t colours = 3;
  int32_t empties = 2;
  bool operator==(const DailySize&) const = default;
};

struct DailyPuzzle {
  CalendarDate date;
  DailySize size;  // as dealt: smaller than asked when no deal of that size was proved
  LevelAsset level;
  /// A shortest solution; its length is the proved best.
  std::vector<Move> solution;
  /// Deals tried before this one was kept.
  int32_t rejected = 0;
  int32_t best() const { return static_cast<int32_t>(solution.size()); }
};

/// Deals and proves the puzzle of one date, a candidate at a time. Every limit is a count of
/// positions, never a time, so the result is the same however the work is sliced.
class DailyDeal {
 public:
  /// Positions the proof of one deal may store before the deal is dropped.
  static constexpr uint64_t kProofBudget = 60'000;
  /// Deals of one size tried before the next smaller size is tried.
  static constexpr int32_t kDealsPerSize = 6;

  DailyDeal(const CalendarDate& date, DailySize size);
  /// Works for at most about `seconds` more; true once puzzle() is final.
  bool run_for(double seconds);
  bool done() const { return puzzle_.has_value(); }
  const DailyPuzzle& puzzle() const { return *puzzle_; }

 private:
  void next_candidate();
  CalendarDate date_;
  DailySize asked_;
  DailySize size_;
  int32_t attempt_ = 0;  // deals tried at size_
  int32_t rejected_ = 0;
  LevelAsset candidate_;
  std::optional<SolveJob> job_;
  std::optional<DailyPuzzle> puzzle_;
};

/// The whole deal at once.
DailyPuzzle make_daily_puzzle(const CalendarDate& date, DailySize size);

}  // namespace gt
