/*
 * Puts a Levels button on the game canvas and a hidden card with a scrolling well on the overlay
 * canvas. The LevelMap component on the panel's root ties them together: the open and close
 * buttons call its Active, and it holds the content rect, the scroll view, the warning label and a
 * `build` callback. Chapters are not made during setup; the callback runs build_chapters, which
 * fills map.chapters and map.cells and then sizes the content to fit. The handlers keep references
 * to the map, and the callback one to the scene, so both must outlive them.
 */
#include "scenes/level_map_screen.h"

#include <string>

#include "board/game_controll.h"
#include "look/button_effect.h"
#include "panels/level_map.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "platform/ui/scroll_view.h"
#include "rules/stars.h"
#include "scenes/overlay_card.h"
#include "scenes/ui_builder.h"
#include "sound/audio.h"

namespace gt {
namespace {

constexpr glm::vec4 kCard{0.15f, 0.17f, 0.40f, 1.f};
constexpr glm::vec4 kWell{0.07f, 0.08f, 0.22f, 0.9f};
constexpr glm::vec4 kRibbon{0.3f, 0.62f, 1.f, 1.f};
constexpr glm::vec4 kHeader{0.22f, 0.25f, 0.55f, 1.f};
constexpr glm::vec4 kGold{1.f, 0.84f, 0.3f, 1.f};
constexpr glm::vec4 kLevelsButton{0.55f, 0.72f, 1.f, 1.f};
// Has to fit the 980 by 1560 card: 30 units stay free at either side. Shifted down by kViewportY,
// the well spans 570 to -710 around the card's centre, leaving 210 units above for the ribbon and
// 70 below for the warning.
constexpr glm::vec2 kViewport{920.f, 1280.f};
constexpr float kViewportY = -70.f;
constexpr int kColumns = 5;
// Distance between cell centres, not the gap: five columns take 900 of the well's 920 units, and
// cells of 160 by 150 stand 20 apart across and 15 down. A change to kColumns or the pitch must
// keep that sum within the well.
constexpr glm::vec2 kPitch{180.f, 165.f};
constexpr glm::vec2 kCellSize{160.f, 150.f};
constexpr float kHeaderHeight = 120.f;
constexpr float kChapterGap = 30.f;

// Hangs a node from the middle of its parent's top edge. With the pivot on the top edge too,
// `depth` is the distance down to the node's own top, whatever its height. A Rect already on the
// node is reused, so a second call just resizes it, as happens to the content.
Rect& top_anchored(Node& n, float width, float height, float depth) {
  Rect* rect = n.get<Rect>();
  if (!rect) rect = &n.add<Rect>();
  rect->set_anchors({0.5f, 1.f}, {0.5f, 1.f});
  rect->set_pivot({0.5f, 1.f});
  rect->set_size_delta({width, height});
  rect->set_anchored_position({0.f, -depth});
  return *rect;
}

// Every chapter: a header with its name and star sum, then its cells in rows of five.
void build_chapters(Scene& scene, LevelMap& map, int32_t levels) {
  UiBuilder ui(scene);
  // Stays null when the scene has no node called "Audio"; the cells are built either way.
  Audio* audio = nullptr;
  if (Node* n = scene.find("Audio")) audio = n->get<Audio>();
  Node& content = map.content->node();
  // Rounds up, so a last chapter that is only partly filled still counts; zero levels give zero
  // chapters.
  const int32_t count = (levels + LevelMap::kChapterSize - 1) / LevelMap::kChapterSize;
  const float rows = static_cast<float>((LevelMap::kChapterSize + kColumns - 1) / kColumns);
  // One height for every chapter, taken from a full one. A short last chapter keeps the empty
  // rows, which lets a chapter's place follow from its index alone.
  const float chapter_height = kHeaderHeight + rows * kPitch.y;
  // Both lists are only appended to, never cleared, so a second run on the same map would double
  // the chapters and cells.
  map.chapters.reserve(static_cast<std::size_t>(count));
  map.cells.reserve(static_cast<std::size_t>(levels));
  for (int32_t c = 0; c < count; ++c) {
    LevelMap::Chapter chapter;
    chapter.first = c * LevelMap::kChapterSize + 1;
    // Level numbers start at 1 and both ends are inclusive; the min cuts the last chapter off at
    // the final level.
    chapter.last = std::min(levels, chapter.first + LevelMap::kChapterSize - 1);
    Node& group = scene.create_node("MapChapter" + std::to_string(c + 1), &content);
    top_anchored(group, kViewport.x, chapter_height, static_cast<float>(c) * (chapter_height + kChapterGap) + 20.f);
    chapter.node = &group;
    Node& header = ui.panel("ChapterHeader", &group, {0.5f, 1.f}, {0.f, -kHeaderHeight * 0.5f},
                            {kViewport.x - 40.f, kHeaderHeight - 20.f}, kHeader);
    // The header is no control, so it must not catch the pointer meant for scrolling.
    header.get<Image>()->set_raycast_target(false);
    Label& title = ui.label("ChapterTitle", &header,
                            "Chapter " + std::to_string(c + 1) + "  \u00b7  " + std::to_string(chapter.first) +
                                "\u2013" + std::to_string(chapter.last),
                            46, {-120.f, 0.f}, {600.f, 80.f});
    title.set_alignment(TextAlignment::kMiddleLeft);
    // Created empty: this code only places the label and keeps the pointer for the map.
    chapter.stars = &ui.label("ChapterStars", &header, "", 46, {300.f, 0.f}, {260.f, 80.f});
    chapter.stars->set_alignment(TextAlignment::kMiddleRight);
    chapter.stars->set_color(kGold);
    for (int32_t n = chapter.first; n <= chapter.last; ++n) {
      const int32_t i = n - chapter.first;
      // Measured from the group's top centre. The first cell, i = 0, lies at x = (0 - 2) * 180 =
      // -360 and y = -120 - 82.5 = -202.5; i = 7 is column 2 of row 1, at x = 0 and y = -120 -
      // 247.5 = -367.5.
      const glm::vec2 at{(static_cast<float>(i % kColumns) - (kColumns - 1) * 0.5f) * kPitch.x,
                         -kHeaderHeight - (static_cast<float>(i / kColumns) + 0.5f) * kPitch.y};
      Node& cell = ui.button("MapLevel" + std::to_string(n), &group, {0.5f, 1.f}, at, kCellSize, kLevelsButton);
      if (auto* press = cell.get<ButtonEffect>()) press->audio = audio;
      LevelMap::Cell view;
      view.level = n;
      view.button = cell.get<Button>();
      view.image = cell.get<Image>();
      // Four digits get a smaller size to fit the same 150 units of width.
      view.number = &ui.label("Number", &cell, std::to_string(n), n < 1000 ? 58 : 48, {0.f, 18.f}, {150.f, 80.f});
      view.stars = &ui.label("Stars", &cell, "", 34, {0.f, -42.f}, {150.f, 50.f});
      view.stars->set_color(kGold);
      // `n` is captured by value because the loop goes on changing it; the map is captured by
      // reference.
      cell.get<Button>()->on_click.add([&map, n] { map.press_level(n); });
      map.cells.push_back(view);
    }
    map.chapters.push_back(chapter);
  }
  // Replaces the provisional height given at setup. The 40 covers the 20 units above the first
  // chapter and 20 more at the end, on top of the last chapter's own gap.
  top_anchored(content, kViewport.x, static_cast<float>(count) * (chapter_height + kChapterGap) + 40.f, 0.f);
}

}  // namespace

void add_level_map_screen(Scene& scene, Node& canvas, Node& overlay_canvas, GameControll& game) {
  UiBuilder ui(scene);
  Node& root = ui.stretch("LevelMap", &overlay_canvas);
  root.hide();
  LevelMap& map = root.add<LevelMap>();
  map.game = &game;

  // The same card as the shop's.
  const OverlayCard sheet =
      overlay_card(ui, root, {"MapCard", "MapRibbon", "MapTitle", "CloseLevels", "Levels", kCard, kRibbon});
  Node& card = sheet.card;
  sheet.close.on_click.add([&map] { map.Active(false); });

  // A well that clips the chapters; a drag, a touch or the wheel scrolls them.
  Node& viewport = ui.panel("MapPages", &card, {0.5f, 0.5f}, {0.f, kViewportY}, kViewport, kWell);
  ScrollView& scroll = viewport.add<ScrollView>();
  scroll.set_horizontal(false);
  // Forty chapters are a long way: a wheel turn glides there instead of jumping.
  scroll.set_wheel_glides(true);
  Node& content = scene.create_node("MapContent", &viewport);
  // The viewport's height is a placeholder until the chapters exist. The pointer must be set
  // before `build` runs, since build_chapters takes its parent node from it.
  map.content = &top_anchored(content, kViewport.x, kViewport.y, 0.f);
  scroll.set_content(map.content);
  map.scroll = &scroll;
  map.build = [&scene](LevelMap& m, int32_t levels) { build_chapters(scene, m, levels); };
  // Under the well, on the card's last strip.
  map.WarningText = &ui.label("MapWarning", &card, "", 40,
                              {0.f, (kViewportY - kViewport.y * 0.5f - kOverlayCardSize.y * 0.5f) * 0.5f},
                              {kViewport.x, 60.f});
  // The label's centre is the midpoint of the strip: the well ends at -710 and the card at -780,
  // which gives -745, and 60 units of height fit into the 70.
  map.WarningText->set_color({1.f, 0.7f, 0.42f, 1.f});
  map.WarningText->node().hide();

  // In the top bar's second row, between the settings gear and the gold counter.
  Node& open = ui.button("LevelsBTN", &canvas, {0.f, 1.f}, {300.f, -345.f}, {130.f, 130.f}, kLevelsButton);
  ui.icon("LevelsIcon", &open, "starflat", {0.f, 12.f}, {78.f, 78.f});
  ui.label("LevelsText", &open, "Levels", 30, {0.f, -44.f}, {124.f, 40.f});
  // Needs "BlackPanel" to be on the canvas already: the button takes over its sibling index.
  // Without such a child the order stays as it is.
  under_panel_overlay(canvas, open);
  map.LevelsBTN = open.get<Button>();
  open.get<Button>()->on_click.add([&map] { map.Active(true); });
}

}  // namespace gt
