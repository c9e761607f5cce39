/*
 * Paints the map of levels from saved progress and turns presses on it into play. Opening runs
 * build while there are no chapters yet, then refresh copies the level reached and the best stars
 * into reached_ and stars_ and colours the cells from them. Until the next opening level_state
 * answers from that copy, so presses and chapter sums agree with what is drawn. While the map is
 * open, on_frame calls cull so that chapters follow the scrolling.
 */
#include "panels/level_map.h"

#include <algorithm>

#include "board/game_controll.h"
#include "levels/datacontroll.h"
#include "panels/black_panel.h"
#include "panels/panel_table.h"
#include "platform/core/node.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "platform/ui/scroll_view.h"
#include "rules/stars.h"

namespace gt {
namespace {

constexpr glm::vec4 kWon{0.32f, 0.55f, 1.f, 1.f};
constexpr glm::vec4 kCurrent{1.f, 0.62f, 0.22f, 1.f};
constexpr glm::vec4 kLocked{0.22f, 0.22f, 0.34f, 1.f};
constexpr glm::vec4 kInk{1.f, 1.f, 1.f, 1.f};
constexpr glm::vec4 kLockedInk{0.52f, 0.53f, 0.66f, 1.f};

// "★★☆" for two of three; the font draws both stars.
std::string star_row(int32_t stars) {
  std::string row;
  for (int32_t i = 0; i < kMaxStars; ++i) row += i < stars ? "\u2605" : "\u2606";
  return row;
}

}  // namespace

void LevelMap::Active(bool active) {
  // A repeated call stops here, so BlackPanel::Open and Close run once per real change.
  if (active == open_) return;
  open_ = active;
  if (active) {
    if (chapters.empty() && build) build(*this, game->MaxLevel);
    refresh();
    node().show();
    BlackPanel::Open();
    // The level reached is where the player is most likely to look first.
    const int32_t at = std::clamp(reached_, 1, std::max(1, game->MaxLevel));
    // Level 50 gives 49 / 50 = chapter 0, level 51 gives 50 / 50 = chapter 1. The clamp keeps a
    // reached level past the last one on the last chapter.
    scroll_to_chapter(static_cast<std::size_t>((at - 1) / kChapterSize));
  } else {
    node().hide();
    BlackPanel::Close();
  }
  if (LevelsBTN) LevelsBTN->set_interactable(!active);
  open_panels->set_open("LevelMap", active);
}

void LevelMap::refresh() {
  reached_ = progress->Level();
  const int32_t count = game->MaxLevel;
  // Clears the stars of the last opening; a negative count would turn into a huge size in the
  // cast.
  stars_.assign(static_cast<std::size_t>(std::max(0, count)), 0);
  // Only levels behind the one reached can have been won.
  for (int32_t n = 1; n < std::min(reached_, count + 1); ++n) stars_[static_cast<std::size_t>(n - 1)] = progress->best_stars(n);
  for (Cell& cell : cells) {
    const LevelState s = level_state(cell.level);
    // Won means behind the level reached, whatever its stars: with reached_ at 7, level 6 is won,
    // 7 is current and 8 is locked.
    const bool won = !s.locked && !s.current;
    if (cell.image) cell.image->set_color(s.current ? kCurrent : won ? kWon : kLocked);
    if (cell.number) cell.number->set_color(s.locked ? kLockedInk : kInk);
    if (cell.stars) {
      cell.stars->node().set_active(won);
      if (won) cell.stars->set_text(star_row(s.stars));
    }
    if (cell.button) cell.button->set_interactable(!s.locked);
  }
  // Any pick (the level on screen too) deals a fresh board.
  if (WarningText) {
    const bool begun = game->board_begun();
    WarningText->node().set_active(begun);
    if (begun)
      WarningText->set_text(game->playing_daily() ? std::string("Picking a level starts today's puzzle over")
                                                  : "Picking a level starts Level " +
                                                        std::to_string(game->replaying() > 0 ? game->replaying() : reached_) +
                                                        " over");
  }
  for (std::size_t i = 0; i < chapters.size(); ++i)
    if (chapters[i].stars)
      chapters[i].stars->set_text("\u2605 " + std::to_string(chapter_stars(i)) + " / " +
                                  std::to_string((chapters[i].last - chapters[i].first + 1) * kMaxStars));
}

LevelMap::LevelState LevelMap::level_state(int32_t number) const {
  LevelState s;
  s.current = number == reached_;
  s.locked = number > reached_;
  // Level n sits at index n - 1; a number outside the table keeps 0 stars instead of reading past
  // it.
  if (number >= 1 && number <= static_cast<int32_t>(stars_.size())) s.stars = stars_[static_cast<std::size_t>(number - 1)];
  return s;
}

int32_t LevelMap::chapter_stars(std::size_t index) const {
  if (index >= chapters.size()) return 0;
  int32_t sum = 0;
  for (int32_t n = chapters[index].first; n <= chapters[index].last; ++n) sum += level_state(n).stars;
  return sum;
}

void LevelMap::press_level(int32_t number) {
  const LevelState s = level_state(number);
  if (s.locked) return;
  if (s.current) {
    // Back to the level reached; from a replay that is a level change like any other.
    if (game->replaying()) game->EndReplay();
    Active(false);
    return;
  }
  // The map closes only when the replay is accepted; a refusal leaves it open for another pick.
  if (game->ReplayLevel(number)) Active(false);
  else log_info("level {} cannot be replayed now", number);
}

std::size_t LevelMap::shown_chapter() const {
  if (chapters.empty() || !scroll) return 0;
  const ScreenRect view = scroll->viewport_rect();
  const float probe = view.min.y + view.size().y / 3.f;
  // Finds the first chapter whose bottom edge reaches the probe. With a view from 0 to 900 the
  // probe is 300, so a chapter ending at 250 is passed over for the next.
  for (std::size_t i = 0; i < chapters.size(); ++i)
    if (Rect::screen_rect_of(*chapters[i].node).max.y >= probe) return i;
  return chapters.size() - 1;
}

void LevelMap::scroll_to_chapter(std::size_t index) {
  if (!scroll || !content || index >= chapters.size()) return;
  Rect* chapter = chapters[index].node->get<Rect>();
  if (!chapter) return;
  // Chapters hang from the content's top edge: the content moves up by the chapter's depth.
  content->set_anchored_position({content->anchored_position().x, -chapter->anchored_position().y});
  scroll->clamp_content();
  // Culling at once shows the chapters around the target without waiting for the next frame.
  cull();
}

void LevelMap::cull() {
  if (!scroll) return;
  // Chapters well outside the viewport are hidden: their cells are neither drawn nor pressed.
  const ScreenRect view = scroll->viewport_rect();
  // One viewport height of margin on both sides: a view from 0 to 900 keeps chapters touching -900
  // to 1800.
  const float reach = view.size().y;
  for (Chapter& c : chapters) {
    const ScreenRect r = Rect::screen_rect_of(*c.node);
    const bool near = r.max.y >= view.min.y - reach && r.min.y <= view.max.y + reach;
    if (c.node->active_self() != near) c.node->set_active(near);
  }
}

void LevelMap::on_frame() {
  if (open_) cull();
}

}  // namespace gt
