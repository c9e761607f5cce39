// Moves against the proved best and the map of levels, as drawn in a real window: the move
// counter in the top bar, the victory card's stars and moves, and the map's chapters, which a
// wheel, a mouse drag and a finger scroll. With GT_SHOT_DIR set, the frames are also written there.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "board/column.h"
#include "board/game_controll.h"
#include "levels/level_library.h"
#include "panels/level_map.h"
#include "panels/victorypanel.h"
#include "platform/app/app.h"
#include "platform/app/window/game_window.h"
#include "platform/app/window/window.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/core/screen.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_readback.h"
#include "platform/ui/draw/ui_renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_router.h"
#include "look/game_icons.h"
#include "scenes/game_options.h"
#include "scenes/game_setup.h"
#include "support/scratch_dir.h"
#include "support/window_fixture.h"

namespace gt {
namespace {

constexpr glm::ivec2 kWindow{540, 960};
constexpr glm::ivec2 kLargest{1280, 1170};

class MovesAndMap : public test::WindowFixture<MovesAndMap> {
 protected:
  static AppOptions options(const test::ScratchDir& data, glm::ivec2 size = kWindow) {
    return test::window_game_options(data, GT_ASSETS_DIR, "GamePlay", size);
  }
  static void SetUpTestSuite() {
    test::ScratchDir scratch;
    // Kept open for the whole run, as the other window suites do (Mesa stays loaded). It opens
    // as large as both shapes and only ever shrinks: this server leaves the grown part of a
    // resized window unpainted.
    open_window(options(scratch, kLargest));
  }
  /// A fresh game on `level`, with a store of its own, in a window of `size`.
  void start(int level, glm::ivec2 size = kWindow) {
    stop_game();
    resize(size);
    screen_ = size;
    data_ = std::make_unique<test::ScratchDir>();
    start_game(options(*data_, size), at_level(level), 3);
  }
  void resize(glm::ivec2 size) {
    SDL_SetWindowSize(window_->window().sdl(), size.x, size.y);
    for (int i = 0; i < 100 && window_->drawable_size() != size; ++i) SDL_Delay(10);
    if (app_) frames(3);
  }
  void push_finger(Uint32 type, glm::vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 3;
    e.tfinger.x = at.x / static_cast<float>(screen_.x);
    e.tfinger.y = at.y / static_cast<float>(screen_.y);
    e.tfinger.windowID = window_id();
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void push_wheel(int notches, glm::vec2 at) {
    push_mouse(SDL_MOUSEMOTION, at);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.preciseY = static_cast<float>(notches);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    e.wheel.windowID = window_id();
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void tap_tube(int32_t id) {
    Column* tube = GameControll::instance->column(id);
    ASSERT_NE(tube, nullptr);
    const glm::vec2 at(Camera::main()->world_to_screen_point(tube->center(), Screen::size()));
    push_mouse(SDL_MOUSEBUTTONDOWN, at);
    frames(1);
    push_mouse(SDL_MOUSEBUTTONUP, at);
    frames(24);
  }
  ScreenRect rect_of(const char* name) const {
    Node* n = app_->scenes().active()->find(name);
    return n ? Rect::screen_rect_of(*n) : ScreenRect{};
  }
  /// Pixels inside `r` for which `pick` holds.
  template <class Pick>
  int count(const ScreenRect& r, Pick pick) const {
    int n = 0;
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
      for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x)
        if (pick(pixel({static_cast<float>(x), static_cast<float>(y)}))) ++n;
    return n;
  }
  static bool light(glm::u8vec4 p) { return p.r > 200 && p.g > 200 && p.b > 200; }
  static bool gold(glm::u8vec4 p) { return p.r > 200 && p.g > 150 && p.b < 130; }

  glm::ivec2 screen_ = kWindow;
  std::unique_ptr<test::ScratchDir> data_;
};

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST_F(MovesAndMap, TheMoveCounterIsDrawnInTheTopBarAndClearOfItsControlsAtEveryShape) {
  // Level 3: past the tutorial, whose boards cover the top bar.
  start(3);
  frames(20);
  Label* moves = UiRouter::main().find_shown<Label>("MovesText");
  ASSERT_NE(moves, nullptr);
  EXPECT_EQ(moves->text(), "Moves 0");
  const ScreenRect box = moves->screen_rect();
  const int before = count(box, light);
  EXPECT_GT(before, 40) << "light text on the backdrop";
  tap_tube(1);
  tap_tube(4);
  frames(5);
  EXPECT_EQ(moves->text(), "Moves 1");
  EXPECT_GT(count(box, light), 40);
  shoot("counter_540x960");

  const char* neighbours[] = {"LevelText", "ReturnBTN", "ResetBTN", "OpenPause", "LevelsBTN", "CoinManager", "ShopBTN"};
  for (glm::ivec2 size : {kWindow, glm::ivec2(1280, 720), glm::ivec2(540, 1170), glm::ivec2(400, 900),
                          glm::ivec2(360, 640)}) {
    SCOPED_TRACE(size.x * 10000 + size.y);
    resize(size);
    const ScreenRect counter = Rect::screen_rect_of(moves->node());
    EXPECT_GE(counter.min.y, 0.f);
    for (const char* other : neighbours) {
      SCOPED_TRACE(other);
      const ScreenRect r = rect_of(other);
      ASSERT_GT(r.size().x, 0.f);
      if (std::string(other) != "LevelText") {
        EXPECT_FALSE(overlap(counter, r));
      }
      EXPECT_GE(r.min.x, 0.f);
      EXPECT_LE(r.max.x, static_cast<float>(size.x));
    }
    // The title's box and the counter's share no text line: the counter stands under the title.
    EXPECT_GE(counter.min.y + 1.f, rect_of("LevelText").max.y);
    // The map's button keeps out of the settings gear's and the gold counter's way.
    EXPECT_FALSE(overlap(rect_of("LevelsBTN"), rect_of("OpenPause")));
    EXPECT_FALSE(overlap(rect_of("LevelsBTN"), rect_of("CoinManager")));
  }
  start(3, {1280, 720});
  frames(20);
  tap_tube(1);
  tap_tube(4);
  frames(5);
  Label* wide = UiRouter::main().find_shown<Label>("MovesText");
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(wide->text(), "Moves 1");
  EXPECT_GT(count(wide->screen_rect(), light), 40);
  shoot("counter_1280x720");
}

TEST_F(MovesAndMap, TheCardShowsTheMovesAgainstTheBestAndLightsTheStarsWon) {
  for (glm::ivec2 size : {kWindow, glm::ivec2(1280, 720)}) {
  SCOPED_TRACE(size.x);
  start(1, size);
  frames(20);
  // Level 1's best is six moves; two wasted pairs make ten: two stars.
  for (int32_t t : {1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 1, 2, 3, 1, 3, 1, 2, 3, 2, 3}) tap_tube(t);
  EXPECT_EQ(UiRouter::main().find_shown<Label>("MovesText")->text(), "Moves 10");
  frames(60 * 4 + 30);
  ASSERT_TRUE(Victorypanel::instance->node().active_in_hierarchy());
  EXPECT_EQ(Victorypanel::instance->shown_stars(), 2);
  Label* line = UiRouter::main().find_shown<Label>("MovesResultText");
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), "10 moves \u00b7 best 6");
  EXPECT_GT(count(line->screen_rect(), gold), 60) << "the line is written in gold on the card";
  auto star = [&](const char* name) {
    const ScreenRect r = rect_of(name);
    return count({r.center() - r.size() * 0.15f, r.center() + r.size() * 0.15f}, gold);
  };
  const int lit1 = star("WinStar1"), lit2 = star("WinStar2"), dim = star("WinStar3");
  EXPECT_GT(lit1, 20);
  EXPECT_GT(lit2, 20);
  EXPECT_EQ(dim, 0) << "the third star is not won";
  shoot(size == kWindow ? "card_540x960" : "card_1280x720");
  }
}

TEST_F(MovesAndMap, TheMapShowsChaptersWithTheirStarsAndScrollsByWheelDragAndTouch) {
  // Levels 1 to 56 won with one to three stars, level 57 reached.
  auto won_56 = [] {
    for (int n = 1; n <= 56; ++n) Preferences::main().set_int("stars_" + std::to_string(n), 1 + n % 3);
  };
  start(57);
  won_56();
  frames(10);
  ASSERT_EQ(UiRouter::main().click("LevelsBTN"), UiCommand::kDone);
  frames(30);
  LevelMap& map = *LevelMap::instance;
  ASSERT_TRUE(map.is_open());
  EXPECT_EQ(map.shown_chapter(), 1u) << "it opens at the chapter of the level reached";
  // Chapter 1: 1 + n % 3 over 1..50 is 101 stars; chapter 2 holds 51..56.
  EXPECT_EQ(map.chapter_stars(0), 101);
  EXPECT_EQ(map.chapter_stars(1), 12);
  auto colour_at = [&](const char* name) {
    const ScreenRect r = rect_of(name);
    return pixel({r.min.x + r.size().x * 0.12f, r.center().y});
  };
  const glm::u8vec4 current = colour_at("MapLevel57"), won = colour_at("MapLevel56"), locked = colour_at("MapLevel58");
  EXPECT_GT(current.r, current.b + 80) << "the level reached is orange";
  EXPECT_GT(won.b, won.r + 80) << "a won level is blue";
  EXPECT_LT(locked.r + locked.g + locked.b, 300) << "a locked level is dark";
  EXPECT_GT(count(rect_of("MapLevel56"), gold), 10) << "its stars";
  EXPECT_EQ(count(rect_of("MapLevel58"), gold), 0) << "a locked level shows no stars";
  shoot("map_540x960");

  const ScreenRect view = map.scroll->viewport_rect();
  const glm::vec2 middle = view.center();
  auto top_of_content = [&] { return map.content->screen_rect().min.y; };

  // The wheel: one notch glides in over a few frames, no jump.
  float y0 = top_of_content();
  push_wheel(1, middle);
  frames(1);
  frames(1);
  const float first = top_of_content() - y0;
  frames(30);
  const float whole = top_of_content() - y0;
  EXPECT_GT(whole, 20.f) << "a notch up brings earlier levels into view";
  EXPECT_GT(first, 0.f);
  EXPECT_LT(first, whole * 0.8f) << "it glides in";

  // A mouse drag moves the chapters with the pointer and presses no cell.
  y0 = top_of_content();
  push_mouse(SDL_MOUSEBUTTONDOWN, middle);
  frames(1);
  for (int i = 1; i <= 10; ++i) {
    push_mouse(SDL_MOUSEMOTION, middle + glm::vec2(0.f, -20.f * static_cast<float>(i)));
    frames(1);
  }
  push_mouse(SDL_MOUSEBUTTONUP, middle + glm::vec2(0.f, -200.f));
  frames(2);
  EXPECT_NEAR(top_of_content() - y0, -200.f + UiRouter::kDragThreshold, UiRouter::kDragThreshold + 2.f);
  EXPECT_TRUE(map.is_open()) << "a drag is no press of the cell it started on";
  EXPECT_EQ(GameControll::instance->replaying(), 0);

  // A finger does the same.
  y0 = top_of_content();
  push_finger(SDL_FINGERDOWN, middle);
  frames(1);
  for (int i = 1; i <= 10; ++i) {
    push_finger(SDL_FINGERMOTION, middle + glm::vec2(0.f, 15.f * static_cast<float>(i)));
    frames(1);
  }
  push_finger(SDL_FINGERUP, middle + glm::vec2(0.f, 150.f));
  frames(2);
  EXPECT_GT(top_of_content() - y0, 100.f) << "the finger drags the chapters down";
  EXPECT_TRUE(map.is_open());

  start(57, {1280, 720});
  won_56();
  frames(10);
  ASSERT_EQ(UiRouter::main().click("LevelsBTN"), UiCommand::kDone);
  frames(30);
  LevelMap& wide = *LevelMap::instance;
  EXPECT_EQ(wide.shown_chapter(), 1u);
  const ScreenRect card = rect_of("MapCard");
  EXPECT_GE(card.min.y, 0.f);
  EXPECT_LE(card.max.y, 720.f);
  EXPECT_GT(colour_at("MapLevel57").r, colour_at("MapLevel57").b + 80);
  EXPECT_GT(count(rect_of("MapLevel56"), gold), 10);
  shoot("map_1280x720");
  wide.scroll_to_chapter(0);
  frames(3);
  EXPECT_EQ(wide.shown_chapter(), 0u);
  EXPECT_GT(colour_at("MapLevel1").b, colour_at("MapLevel1").r + 80);

  // Every shape holds the whole card, its close button and a full row of cells.
  for (glm::ivec2 size : {kWindow, glm::ivec2(540, 1170), glm::ivec2(400, 900), glm::ivec2(360, 640)}) {
    SCOPED_TRACE(size.x * 10000 + size.y);
    resize(size);
    for (const char* name : {"MapCard", "CloseLevels", "MapLevel1", "MapLevel5"}) {
      SCOPED_TRACE(name);
      const ScreenRect r = rect_of(name);
      EXPECT_GE(r.min.x, 0.f);
      EXPECT_GE(r.min.y, 0.f);
      EXPECT_LE(r.max.x, static_cast<float>(size.x));
      EXPECT_LE(r.max.y, static_cast<float>(size.y));
      EXPECT_GT(r.size().x, 0.f);
    }
    EXPECT_GE(rect_of("MapLevel1").size().x, 40.f) << "a cell stays big enough for a thumb";
    // The gold counter stays in the top bar, above every panel: clear of the card's title.
    const ScreenRect ribbon = rect_of("MapRibbon"), gold = rect_of("CoinManager");
    EXPECT_TRUE(gold.max.y <= ribbon.min.y || gold.min.y >= ribbon.max.y || gold.max.x <= ribbon.min.x ||
                gold.min.x >= ribbon.max.x)
        << "gold " << gold.min.y << ".." << gold.max.y << ", ribbon " << ribbon.min.y << ".." << ribbon.max.y;
  }
}

}  // namespace
}  // namespace gt
