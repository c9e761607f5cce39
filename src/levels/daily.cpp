/*
 * Supplies the daily puzzle's date, board size, win record and finished deal. The record lives in
 * the preference store as one bit mask per month plus the last solved day and two streak counts,
 * and status() judges the streak from them at each reading. DailyMaker holds one request at a
 * time: request() starts it, and poll() or wait() moves the result into made_, which later polls
 * return.
 */
#include "levels/daily.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <set>
#include <vector>

#include "levels/level_library.h"
#include "platform/log/log.h"
#include "platform/prefs/preferences.h"

namespace gt {

namespace {
std::optional<CalendarDate>& set_date() {
  static std::optional<CalendarDate> date;
  return date;
}
}  // namespace

void set_today(std::optional<CalendarDate> date) { set_date() = date; }

CalendarDate today() {
  if (const auto& set = set_date()) return *set;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  // tm counts years from 1900 and months from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

DailySize chapter_size(const LevelLibrary& levels, int32_t level) {
  // Integer division finds the chapter's first level: level 50 gives 49 / 50 * 50 + 1 = 1, and
  // level 51 gives 51. Levels below 1 count as 1.
  const int32_t first = (std::max(level, 1) - 1) / kChapterLevels * kChapterLevels + 1;
  const int32_t last = std::min(first + kChapterLevels - 1, levels.count());
  std::vector<int32_t> colours;
  for (int32_t n = first; n <= last; ++n) {
    const LevelAsset* asset = levels.find(n, kTubeCapacity);
    if (!asset) continue;
    std::set<int32_t> seen;
    for (const ColumnAsset& c : asset->column)
      for (const BallAsset& b : c.balls) seen.insert(b.ID);
    colours.push_back(static_cast<int32_t>(seen.size()));
  }
  DailySize size{3, 2};
  if (!colours.empty()) {
    // Only the middle element needs its sorted place. With an even number of levels the upper
    // middle is taken: counts 4, 5, 6, 7 give index 2, so 6 colours.
    std::nth_element(colours.begin(), colours.begin() + colours.size() / 2, colours.end());
    size.colours = std::clamp(colours[colours.size() / 2], 3, kBallPaletteSize);
  }
  return size;
}

std::string DailyRecord::month_key(int32_t year, int32_t month) {
  // Day 1 is only a filler to make a full date; the first seven characters keep the year and
  // month.
  return "daily_month_" + format_date({year, month, 1}).substr(0, 7);
}

uint32_t DailyRecord::solved_days(int32_t year, int32_t month) {
  // Day 31 uses bit 30, so the sign bit of the stored integer stays free and the casts lose
  // nothing.
  return static_cast<uint32_t>(Preferences::main().get_int(month_key(year, month), 0));
}

DailyStatus DailyRecord::status(const CalendarDate& date) {
  Preferences& store = Preferences::main();
  DailyStatus s;
  s.date = date;
  s.month_solved = solved_days(date.year, date.month);
  s.solved = (s.month_solved >> (date.day - 1)) & 1u;
  s.best_streak = std::max(0, store.get_int(kBestKey, 0));
  // A streak holds while its last day is today or yesterday; a missed day ends it.
  if (const auto last = parse_date(store.get_text(kLastKey))) {
    // Solved on the 9th and asked on the 10th, the gap is 1 and the streak shows; on the 11th it
    // is 2 and the streak reads 0, though the stored count is untouched. A last day later than
    // `date` gives a negative gap and also reads 0.
    const int64_t gap = day_number(date) - day_number(*last);
    if (gap == 0 || gap == 1) s.streak = std::max(0, store.get_int(kStreakKey, 0));
  }
  return s;
}

bool DailyRecord::record_win(const CalendarDate& date) {
  Preferences& store = Preferences::main();
  const uint32_t days = solved_days(date.year, date.month);
  const uint32_t bit = 1u << (date.day - 1);
  // Leaving before any write keeps a second win on the same date from lengthening the streak.
  if (days & bit) return false;
  int32_t streak = 1;
  if (const auto last = parse_date(store.get_text(kLastKey)); last && day_number(date) - day_number(*last) == 1)
    streak = std::max(0, store.get_int(kStreakKey, 0)) + 1;
  // The four values below describe one win: a streak stored without its matching last day would be
  // misjudged by status().
  Preferences::Together together(store);
  store.set_int(month_key(date.year, date.month), static_cast<int32_t>(days | bit));
  store.set_text(kLastKey, format_date(date));
  store.set_int(kStreakKey, streak);
  store.set_int(kBestKey, std::max(streak, store.get_int(kBestKey, 0)));
  return true;
}

DailyMaker::~DailyMaker() {
  if (running_.valid()) running_.wait();  // a deal takes a few hundred milliseconds at most
}

void DailyMaker::request(const CalendarDate& date, DailySize size) {
  // Asking again for the same puzzle neither restarts nor discards it, so repeated calls are
  // cheap.
  if (date_ == date && size_ == size) return;
  // A different request blocks here until the deal under way has finished.
  if (running_.valid()) running_.wait();
  running_ = {};
  sliced_.reset();
  // Without this, poll() would hand out the previous date's puzzle for the new request.
  made_.reset();
  date_ = date;
  size_ = size;
  if (threaded_)
    running_ = std::async(std::launch::async, [date, size] { return make_daily_puzzle(date, size); });
  else
    sliced_.emplace(date, size);
}

const DailyPuzzle* DailyMaker::poll() {
  if (made_) return &*made_;
  if (running_.valid()) {
    // A zero timeout only asks whether the worker is done, so the frame does not stall.
    if (running_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return nullptr;
    // get() leaves the future invalid, so the result must be kept in made_. The pointer returned
    // holds until a request for another puzzle resets it.
    made_ = running_.get();
  } else if (sliced_) {
    if (!sliced_->run_for(kSliceSeconds)) return nullptr;
    made_ = sliced_->puzzle();
    sliced_.reset();
  }
  return made_ ? &*made_ : nullptr;
}

const DailyPuzzle* DailyMaker::wait() {
  if (running_.valid()) running_.wait();
  // With no time limit the sliced deal finishes in one call, and poll() then collects it.
  if (sliced_) sliced_->run_for(std::numeric_limits<double>::infinity());
  return poll();
}

}  // namespace gt
