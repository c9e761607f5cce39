#pragma once
// The daily puzzle on the game's side: today's date, the size the player's chapter plays at,
// the record of solved days and streaks in the preference store, and the deal made off the
// main thread.

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "platform/host/host.h"
#include "rules/daily_deal.h"

namespace gt {

class LevelLibrary;

/// Levels to a chapter of the level map.
inline constexpr int32_t kChapterLevels = 50;
/// Gold a daily win pays, once a day.
inline constexpr int32_t kDailyGold = 250;

/// The player's local date, or the day set_today() set (`--date`). Main thread.
CalendarDate today();
/// Takes `date` for today from now on (nothing: the local date again).
void set_today(std::optional<CalendarDate> date);

/// The size of the boards of the chapter that holds `level`: the median colour count of its
/// levels that can be read, with two empty tubes (three colours when none can be read).
DailySize chapter_size(const LevelLibrary& levels, int32_t level);

struct DailyStatus {
  CalendarDate date;
  bool solved = false;         // the puzzle of `date` is solved
  int32_t streak = 0;          // days solved in a row up to `date` (or the day before it)
  int32_t best_streak = 0;
  uint32_t month_solved = 0;   // bit d-1: day d of `date`'s month is solved
};

/// The solved days and streaks, in the preference store. Main thread.
class DailyRecord {
 public:
  static constexpr const char* kLastKey = "daily_last";      // text: the day solved last
  static constexpr const char* kStreakKey = "daily_streak";  // days in a row up to it
  static constexpr const char* kBestKey = "daily_best";
  /// The month's solved days as bits, under "daily_month_YYYY-MM".
  static std::string month_key(int32_t year, int32_t month);

  static uint32_t solved_days(int32_t year, int32_t month);
  static DailyStatus status(const CalendarDate& date);
  /// Marks `date` solved and moves the streak on: one more when the day solved last was the
  /// day before, else a new streak of one. False, and nothing written, when `date` was
  /// solved already. The caller holds a Preferences::Together with whatever the win pays.
  static bool record_win(const CalendarDate& date);
};

/// Makes the puzzle of a date on a worker thread (in slices at each poll where there are no
/// threads). Main thread.
class DailyMaker {
 public:
  explicit DailyMaker(bool threaded = host::kThreads) : threaded_(threaded) {}
  ~DailyMaker();
  DailyMaker(const DailyMaker&) = delete;
  DailyMaker& operator=(const DailyMaker&) = delete;

  /// Starts the puzzle of `date` at `size`, unless it is the one made or being made.
  void request(const CalendarDate& date, DailySize size);
  /// The puzzle asked for last once it is made, else null.
  const DailyPuzzle* poll();
  /// Blocks until the puzzle asked for is made (the headless driver's frames wait for it).
  const DailyPuzzle* wait();
  /// The slice of work one poll() gives without threads.
  static constexpr double kSliceSeconds = 0.004;

 private:
  bool threaded_;
  std::optional<CalendarDate> date_;
  DailySize size_;
  std::future<DailyPuzzle> running_;
  std::optional<DailyDeal> sliced_;
  std::optional<DailyPuzzle> made_;
};

}  // namespace gt
