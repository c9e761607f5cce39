#pragma once
// The daily puzzle's panel: the month's calendar with the solved days, the current and the
// best streak, and the button that plays today's puzzle (showing "Preparing..." while it is
// still being dealt) or leads back to the stored level. A daily win opens it again with the
// day ticked and the gold it paid.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "levels/daily.h"
#include "platform/core/single_instance.h"

namespace gt {

class Button;
class CoinManager;
class GameControll;
class Image;
class Label;
class LevelLibrary;
class Node;
class OpenPanels;

class DailyPanel : public SingleInstance<DailyPanel> {
 public:
  static constexpr int kCells = 42;  // six weeks of seven days
  static constexpr const char* kPreparing = "Preparing...";
  /// The stored level from which the daily puzzle can be played (the first two teach).
  static constexpr int32_t kFirstDailyLevel = 3;

  // Set by the scene before the first frame; each must be there.
  OpenPanels* open_panels = nullptr;
  GameControll* game = nullptr;
  CoinManager* coins = nullptr;
  std::shared_ptr<const LevelLibrary> levels;
  /// The headless driver's frames wait for the deal, as they wait for the solver.
  bool test_mode = false;

  Node* Panel = nullptr;  // shown while open
  Label* MonthText = nullptr;
  Label* StreakText = nullptr;
  Label* BestText = nullptr;
  Label* StatusText = nullptr;
  Button* PlayBTN = nullptr;
  Label* PlayText = nullptr;
  std::array<Image*, kCells> cells{};
  std::array<Label*, kCells> cell_texts{};
  Label* DayOnButton = nullptr;  // today's day on the top bar's button, set anew at each opening

  void Open();
  void Close();
  /// Plays today's puzzle, or from it goes back to the stored level.
  void Play();
  bool is_open() const { return open_; }

  /// Today's record, as the panel and the driver show it.
  DailyStatus status() const { return DailyRecord::status(today()); }
  /// Records the win of the daily board's day with its gold (once a day), then shows the panel.
  void DailyWon();
  /// The puzzle of today once dealt (null while it is being dealt).
  const DailyPuzzle* puzzle() { return maker_.poll(); }

 protected:
  void on_frame() override;

 private:
  void request();
  void show();
  DailyMaker maker_;
  std::optional<CalendarDate> played_;
  std::optional<std::pair<int32_t, DailySize>> chapter_;  // the chapter measured last, and its size  // the date of the daily board on the table
  bool open_ = false;
  /// Gold the win just shown paid (0: none, or no win).
  int32_t paid_ = 0;
  bool left_after_win_ = false;
};

}  // namespace gt
