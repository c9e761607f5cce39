#include "rules/daily_deal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

#include "rules/deal.h"

namespace gt {
namespace {

bool leap(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Days from 0000-03-01 to the first of March of `year`: a year counted from March puts the
// leap day last, so the months before it never depend on the year.
int64_t days_to_march(int64_t year) { return 365 * year + year / 4 - year / 100 + year / 400; }

// 1970-01-01 counted from 0000-03-01.
constexpr int64_t kEpochShift = 719468;

// Days from the first of March to the first of each month, March first.
constexpr int32_t kMarchMonths[12] = {0, 31, 61, 92, 122, 153, 184, 214, 245, 275, 306, 337};

// Salt of the daily seeds, so they share nothing with the level set's.
constexpr uint64_t kDailySalt = 0x4461696C79ull;

}  // namespace

int32_t days_in_month(int32_t year, int32_t month) {
  static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && leap(year) ? 29 : kDays[month - 1];
}

std::optional<CalendarDate> parse_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto number = [&](size_t from, size_t count, int32_t& out) {
    out = 0;
    for (size_t i = from; i < from + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return false;
      out = out * 10 + (text[i] - '0');
    }
    return true;
  };
  CalendarDate d;
  if (!number(0, 4, d.year) || !number(5, 2, d.month) || !number(8, 2, d.day)) return std::nullopt;
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > days_in_month(d.year, d.month))
    return std::nullopt;
  return d;
}

std::string format_date(const CalendarDate& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(date.year), static_cast<int>(date.month),
                static_cast<int>(date.day));
  return text;
}

int64_t day_number(const CalendarDate& date) {
  const int64_t year = date.month <= 2 ? date.year - 1 : date.year;
  const int32_t month = (date.month + 9) % 12;  // March is 0
  return days_to_march(year) + kMarchMonths[month] + (date.day - 1) - kEpochShift;
}

CalendarDate date_of_day(int64_t day) {
  const int64_t shifted = day + kEpochShift;
  // A first guess of the March year from the mean year, then put right by a step.
  int64_t year = (shifted * 400) / 146097;
  while (days_to_march(year + 1) <= shifted) ++year;
  while (days_to_march(year) > shifted) --year;
  const int32_t in_year = static_cast<int32_t>(shifted - days_to_march(year));
  int32_t month = 11;
  while (kMarchMonths[month] > in_year) --month;
  CalendarDate d;
  d.day = in_year - kMarchMonths[month] + 1;
  d.month = (month + 2) % 12 + 1;
  d.year = static_cast<int32_t>(d.month <= 2 ? year + 1 : year);
  return d;
}

int32_t weekday(const CalendarDate& date) {
  // 1970-01-01 was a Thursday.
  const int64_t w = (day_number(date) + 3) % 7;
  return static_cast<int32_t>(w < 0 ? w + 7 : w);
}

DailyDeal::DailyDeal(const CalendarDate& date, DailySize size) : date_(date), asked_(size) {
  asked_.colours = std::clamp(size.colours, 3, kBallPaletteSize);
  asked_.empties = std::clamp(size.empties, 1, kMaxLevelTubes - asked_.colours);
  size_ = asked_;
  next_candidate();
}

void DailyDeal::next_candidate() {
  if (attempt_ >= kDealsPerSize) {
    // No deal of this size was proved: one empty tube more, then one colour fewer. The
    // smallest boards always prove at once, so this ends.
    attempt_ = 0;
    if (size_.empties < 2) ++size_.empties;
    else size_.colours = std::max(3, size_.colours - 1);
  }
  DealRandom random(DealRandom::mix(kDailySalt ^ static_cast<uint64_t>(day_number(date_)),
                                    static_cast<uint64_t>(size_.colours * 16 + size_.empties),
                                    static_cast<uint64_t>(attempt_)));
  // Mixed about as much as a level of the set: between one and three swaps a colour.
  const int32_t swaps = size_.colours + static_cast<int32_t>(random.below(static_cast<uint32_t>(2 * size_.colours + 1)));
  candidate_ = asset_of(make_deal(size_.colours, size_.empties, swaps, random));
  SolveOptions options;
  options.shortest = true;
  options.shortest_budget = kProofBudget;
  options.max_positions = kProofBudget;  // what is left for a merely good solution: nothing
  job_.emplace(tube_states(candidate_), options);
  ++attempt_;
}

bool DailyDeal::run_for(double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  while (!puzzle_) {
    const double spent = std::chrono::duration<double>(Clock::now() - start).count();
    if (spent >= seconds) return false;
    if (!job_->run_for(seconds - spent)) continue;
    const SolveResult& r = job_->result();
    if (r.solved && r.optimal && r.moves.size() >= 2) {
      DailyPuzzle p;
      p.date = date_;
      p.size = size_;
      p.level = std::move(candidate_);
      p.solution = r.moves;
      p.rejected = rejected_;
      puzzle_ = std::move(p);
      job_.reset();
      return true;
    }
    ++rejected_;
    next_candidate();
  }
  return true;
}

DailyPuzzle make_daily_puzzle(const CalendarDate& date, DailySize size) {
  DailyDeal deal(date, size);
  deal.run_for(std::numeric_limits<double>::infinity());
  return deal.puzzle();
}

}  // namespace gt
