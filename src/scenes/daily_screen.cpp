/*
 * Builds the daily puzzle's button and its calendar card once, at scene set-up, and hands the
 * DailyPanel component pointers to the labels and cell images. The month, streak, status and day
 * texts start empty here. The button and signal callbacks hold the panel by reference, so it must
 * live as long as those buttons can be clicked and `daily_won` can fire.
 */
#include "scenes/daily_screen.h"

#include <string>

#include "board/game_controll.h"
#include "economy/coin_manager.h"
#include "levels/daily.h"
#include "levels/level_library.h"
#include "panels/daily_panel.h"
#include "panels/panel_table.h"
#include "platform/app/app.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "scenes/ui_builder.h"
#include "scenes/wiring.h"

namespace gt {
namespace {

// Monday comes first, so the cells' day order has to start on Monday too.
constexpr const char* kWeekdays[7] = {"M", "T", "W", "T", "F", "S", "S"};
constexpr float kCell = 112.f;  // a calendar day, in reference pixels
const glm::vec4 kCard{0.96f, 0.97f, 1.f, 1.f};
const glm::vec4 kInk{0.22f, 0.26f, 0.42f, 1.f};

}  // namespace

void add_daily_screen(Scene& scene, Node& canvas, GameControll& game) {
  UiBuilder ui(scene);
  // In the top bar's second row, between the gold counter and the shop: a calendar leaf with
  // today's day on it.
  Node& open = ui.button("DailyBTN", &canvas, {1.f, 1.f}, {-295.f, -345.f}, {130.f, 130.f}, glm::vec4(1.f));
  ui.panel("DailyLeaf", &open, {0.5f, 1.f}, {0.f, -18.f}, {130.f, 36.f}, glm::vec4{0.9f, 0.3f, 0.3f, 1.f})
      .get<Image>()->set_raycast_target(false);
  // The day is read once, at build time; the panel also gets this label, through DayOnButton.
  Label& day_on_button = ui.label("DailyDay", &open, std::to_string(today().day), 60, {0.f, -14.f}, {120.f, 80.f});
  day_on_button.set_color(kInk);

  // The panel covers the screen: a dim veil that takes the taps, and the card on it.
  Node& root = ui.panel("DailyPanel", &canvas, {0.5f, 0.5f}, {0.f, 0.f}, {0.f, 0.f},
                        glm::vec4{0.02f, 0.03f, 0.08f, 0.7f});
  // Anchors on the parent's opposite corners with a zero size delta make the veil as large as the
  // canvas at any window shape.
  Rect* root_rect = root.get<Rect>();
  root_rect->set_anchors({0.f, 0.f}, {1.f, 1.f});
  root_rect->set_size_delta({0.f, 0.f});
  root.get<Image>()->set_sprite("");
  DailyPanel& panel = root.add<DailyPanel>();
  panel.Panel = &root;
  panel.game = &game;
  // A library set on the game wins over the shared one, so the game's `levels` must be set before
  // this call to count.
  panel.levels = game.levels ? game.levels : LevelLibrary::shared();
  panel.test_mode = App::main() && App::main()->options().headless;
  panel.DayOnButton = &day_on_button;

  // Low enough that the gold counter, drawn above every panel, stays clear of its title.
  Node& card = ui.panel("DailyCard", &root, {0.5f, 0.5f}, {0.f, -90.f}, {900.f, 1320.f}, kCard);
  Label& title = ui.label("DailyTitle", &card, "Daily puzzle", 72, {0.f, 570.f}, {700.f, 110.f});
  title.set_color(kInk);
  panel.MonthText = &ui.label("DailyMonth", &card, "", 52, {0.f, 480.f}, {700.f, 80.f});
  panel.MonthText->set_color(kInk);
  Node& close = ui.button("DailyClose", &card, {1.f, 1.f}, {-40.f, -40.f}, {130.f, 130.f}, glm::vec4(1.f));
  close.get<Image>()->set_sprite("close");
  close.get<Button>()->on_click.add([&panel] { panel.Close(); });

  // Column centres run from -336 to 336 in steps of 112, which puts the fourth column on the
  // card's middle.
  const float left = -3.f * kCell;
  for (int w = 0; w < 7; ++w) {
    // The name takes the column number because the letters repeat: columns 2 and 4 are both "T".
    Label& head = ui.label(std::string("DailyWeekday") + std::to_string(w + 1), &card, kWeekdays[w], 40,
                           {left + static_cast<float>(w) * kCell, 400.f}, {kCell, 60.f});
    head.set_color({kInk.r, kInk.g, kInk.b, 0.7f});
  }
  // Cells fill row by row: i = 9 is column 2 of row 1, at x = -112, y = 208, and is named
  // DailyCell10. Six rows fit: the sixth is centred at y = -240 and ends at -290, just above the
  // streak line.
  for (int i = 0; i < DailyPanel::kCells; ++i) {
    const float x = left + static_cast<float>(i % 7) * kCell;
    const float y = 320.f - static_cast<float>(i / 7) * kCell;
    Node& cell = ui.panel("DailyCell" + std::to_string(i + 1), &card, {0.5f, 0.5f}, {x, y},
                          {kCell - 12.f, kCell - 12.f}, glm::vec4(1.f));
    cell.get<Image>()->set_sprite("circle");
    cell.get<Image>()->set_raycast_target(false);
    panel.cells[static_cast<size_t>(i)] = cell.get<Image>();
    panel.cell_texts[static_cast<size_t>(i)] = &ui.label("Day", &cell, "", 44, {0.f, 0.f}, {kCell, kCell});
  }

  panel.StreakText = &ui.label("DailyStreak", &card, "", 56, {-210.f, -350.f}, {420.f, 90.f});
  panel.StreakText->set_color(kInk);
  panel.BestText = &ui.label("DailyBest", &card, "", 56, {210.f, -350.f}, {420.f, 90.f});
  panel.BestText->set_color(kInk);
  panel.StatusText = &ui.label("DailyStatus", &card, "", 42, {0.f, -430.f}, {840.f, 70.f});
  panel.StatusText->set_color({kInk.r, kInk.g, kInk.b, 0.8f});
  Node& play = ui.button("DailyPlay", &card, {0.5f, 0.f}, {0.f, 100.f}, {620.f, 140.f}, {0.3f, 0.78f, 0.45f, 1.f});
  panel.PlayText = &ui.label("Text", &play, "Play", 60, {0.f, 0.f}, {600.f, 130.f});
  panel.PlayBTN = play.get<Button>();
  play.get<Button>()->on_click.add([&panel] { panel.Play(); });
  // The button sits on the canvas and not under this root, so it stays visible to open the panel.
  root.hide();

  open.get<Button>()->on_click.add([&panel] { panel.Open(); });
  game.daily_won.connect([&panel] { panel.DailyWon(); });
}

}  // namespace gt
