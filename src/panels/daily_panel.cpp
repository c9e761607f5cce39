#include "panels/daily_panel.h"

#include <algorithm>
#include <string>

#include "board/game_controll.h"
#include "economy/coin_manager.h"
#include "levels/datacontroll.h"
#include "levels/level_library.h"
#include "panels/panel_table.h"
#include "platform/core/node.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace gt {
namespace {

constexpr const char* kMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};
const glm::vec4 kDayColour{0.88f, 0.9f, 0.96f, 1.f};
const glm::vec4 kSolvedColour{0.3f, 0.78f, 0.45f, 1.f};
const glm::vec4 kTodayColour{1.f, 0.72f, 0.25f, 1.f};
const glm::vec4 kInk{0.22f, 0.26f, 0.42f, 1.f};
const glm::vec4 kStatusInk{kInk.r, kInk.g, kInk.b, 0.8f};
// A board about to be given up is said in a colour of its own, not in the grey of the figures.
const glm::vec4 kWarningInk{0.8f, 0.26f, 0.12f, 1.f};

std::string days_text(int32_t n) { return std::to_string(n) + (n == 1 ? " day" : " days"); }

}  // namespace

void DailyPanel::request() {
  // The chapter of the stored level: the daily board plays at its size. Past the last level
  // that is the last chapter (not the smallest board, as a chapter with no levels measures).
  int32_t level = game && game->progress ? game->progress->playable_level() : 1;
  if (levels && levels->count() > 0) level = std::min(level, levels->count());
  const int32_t chapter = (level - 1) / kChapterLevels;
  // Measured once a chapter: it reads the chapter's fifty levels (and logs a bad one each time).
  if (!chapter_ || chapter_->first != chapter)
    chapter_.emplace(chapter, levels ? chapter_size(*levels, level) : DailySize{});
  maker_.request(today(), chapter_->second);
  if (test_mode) maker_.wait();
}

void DailyPanel::Open() {
  if (open_) return;
  open_ = true;
  paid_ = 0;
  left_after_win_ = false;
  open_panels->set_open("DailyPanel", true);
  request();
  show();
  if (Panel) Panel->show();
}

void DailyPanel::Close() {
  if (!open_) return;
  open_ = false;
  open_panels->set_open("DailyPanel", false);
  if (Panel) Panel->hide();
  // After a daily win the road goes on where it was.
  if (left_after_win_ && game) game->LeaveDaily();
  left_after_win_ = false;
}

void DailyPanel::Play() {
  if (!game) return;
  if (game->playing_daily()) {
    Close();
    game->LeaveDaily();
    return;
  }
  if (!game->progress || game->progress->Level() < kFirstDailyLevel) return;
  const DailyPuzzle* p = maker_.poll();
  if (!p || !(p->date == today())) return;  // still being dealt
  played_ = p->date;
  game->PlayDaily(std::make_shared<const LevelAsset>(p->level));
  Close();
}

void DailyPanel::DailyWon() {
  // The day of the board that was won: a puzzle begun before midnight counts for its own day.
  const CalendarDate day = played_.value_or(today());
  {
    // The day, the streak and the gold are one write: a kill keeps all or none of them.
    Preferences::Together together(Preferences::main());
    paid_ = DailyRecord::record_win(day) ? kDailyGold : 0;
    if (paid_ > 0) CoinManager::Deposit(static_cast<float>(paid_));
  }
  if (coins) coins->AddCoin(0.f);  // the counter counts up to the deposit
  const int32_t paid = paid_;
  Open();
  paid_ = paid;
  left_after_win_ = true;
  show();
}

void DailyPanel::on_frame() {
  if (!open_) return;
  if (PlayText && PlayText->text() == kPreparing && maker_.poll()) show();
}

void DailyPanel::show() {
  const DailyStatus s = status();
  const CalendarDate& d = s.date;
  if (DayOnButton) DayOnButton->set_text(std::to_string(d.day));
  if (MonthText) MonthText->set_text(std::string(kMonths[d.month - 1]) + " " + std::to_string(d.year));
  if (StreakText) StreakText->set_text("Streak " + days_text(s.streak));
  if (BestText) BestText->set_text("Best " + days_text(s.best_streak));
  const int32_t first = weekday({d.year, d.month, 1});
  const int32_t length = days_in_month(d.year, d.month);
  for (int i = 0; i < kCells; ++i) {
    const int32_t day = i - first + 1;
    Image* cell = cells[static_cast<size_t>(i)];
    Label* text = cell_texts[static_cast<size_t>(i)];
    if (!cell) continue;
    if (day < 1 || day > length) {
      cell->node().hide();
      continue;
    }
    cell->node().show();
    const bool solved = (s.month_solved >> (day - 1)) & 1u;
    cell->set_color(solved ? kSolvedColour : day == d.day ? kTodayColour : kDayColour);
    if (text) {
      text->set_text(std::to_string(day));
      text->set_color(solved || day == d.day ? glm::vec4(1.f) : kInk);
    }
  }
  const DailyPuzzle* p = maker_.poll();
  std::string status;
  std::string play;
  bool can_play = true;
  bool warning = false;
  // Either way the board on screen is given up: the card says so before the tap.
  const bool board_begun = game && game->board_begun();
  const int32_t reached = game && game->progress ? game->progress->playable_level() : 1;
  if (game && game->playing_daily() && !left_after_win_) {
    play = "Back to Level " + std::to_string(reached);
    status = board_begun ? "Leaving starts today's puzzle over" : "Today's puzzle is on the board";
    warning = board_begun;
  } else if (left_after_win_) {
    play = "Back to Level " + std::to_string(reached);
    status = paid_ > 0 ? "Solved! +" + std::to_string(paid_) + " gold" : "Solved again: today's gold was paid";
  } else if (game && game->progress && game->progress->Level() < kFirstDailyLevel) {
    // The first levels teach the moves on their own boards; the daily waits for them.
    play = "Play";
    can_play = false;
    status = "Opens after the first two levels";
  } else if (!p) {
    play = kPreparing;
    can_play = false;
    status = "Dealing today's puzzle";
  } else {
    play = s.solved ? "Play again" : "Play";
    // The warning takes the line of the best: its figure read as the level's.
    status = board_begun ? "Level " + std::to_string(reached) + " will start over"
                         : std::string(s.solved ? "Solved today. Best " : "Best solution: ") + std::to_string(p->best()) + " moves";
    warning = board_begun;
  }
  if (StatusText) {
    StatusText->set_text(status);
    StatusText->set_color(warning ? kWarningInk : kStatusInk);
  }
  if (PlayText) PlayText->set_text(play);
  if (PlayBTN) PlayBTN->set_interactable(can_play);
}

}  // namespace gt
