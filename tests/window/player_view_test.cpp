// What a player sees on the board, measured on the drawn pixels of a real window: the twelve
// colours of every theme as they come out lit, through glass and water, on the backdrop.
// With GT_SHOT_DIR set, each theme's frame is also written there as a PNG.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/ball.h"
#include "economy/coin_manager.h"
#include "economy/item_shop_controll.h"
#include "panels/victorypanel.h"
#include "platform/ui/label.h"
#include "panels/shopcontroll.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/scroll_view.h"
#include "board/column.h"
#include "board/game_controll.h"
#include "board/hint_controll.h"
#include "services/ad_manager.h"
#include "levels/level_library.h"
#include "board/ball_symbols.h"
#include "platform/ads/house_ad_service.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_router.h"
#include "look/game_icons.h"
#include "look/rotate.h"
#include "platform/core/node.h"
#include "platform/ui/rect.h"
#include "panels/pause_panel.h"
#include "look/stylecontroller.h"
#include "look/theme.h"
#include "platform/app/app.h"
#include "platform/app/window/game_window.h"
#include "platform/app/window/window.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_readback.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/palette.h"
#include "platform/ui/draw/ui_renderer.h"
#include "scenes/game_setup.h"
#include "support/scratch_dir.h"
#include "support/window_fixture.h"

namespace gt {
namespace {

constexpr glm::ivec2 kWindow{540, 960};

class PlayerView : public test::WindowFixture<PlayerView> {
 protected:
  static AppOptions options(const test::ScratchDir& data, std::string assets = GT_ASSETS_DIR,
                            const char* scene = "GamePlay") {
    return test::window_game_options(data, std::move(assets), scene);
  }
  static void SetUpTestSuite() {
    test::ScratchDir scratch;
    // Kept open for the whole run, as the other window suites do (Mesa stays loaded).
    open_window(options(scratch));
  }
  void start(int level, std::string assets = GT_ASSETS_DIR, const char* scene = "GamePlay") {
    start_game(options(data_, std::move(assets), scene), at_level(level), 3);
  }
  GameControll& game() { return *GameControll::instance; }
  void push_key(SDL_Keycode key, SDL_Scancode code) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = key;
      e.key.keysym.scancode = code;
      e.key.windowID = SDL_GetWindowID(window_->window().sdl());
      ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
  }
  /// The mean colour of a small square of the screen, 0..255.
  glm::vec3 patch(glm::vec2 at) const {
    glm::vec3 sum(0.f);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const glm::u8vec4 p = read_pixel(glm::ivec2(at) + glm::ivec2(dx, dy), window_->drawable_size().y);
        sum += glm::vec3(p.r, p.g, p.b);
      }
    return sum / 25.f;
  }

  test::ScratchDir data_;
};

float to_linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float to_srgb(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.f / 2.4f) - 0.055f; }

// The colour an eye takes in from the middle of each colour's balls: the mean, in linear light,
// of the pixels inside 0.6 of each ball's drawn radius (clear of the silhouette's antialiasing,
// inside every ball shape), given back as CIE Lab.
std::map<int, glm::vec3> seen_colours(const std::vector<Column*>& tubes, glm::ivec2 size) {
  std::vector<std::uint8_t> rgba;
  read_framebuffer(size, rgba);
  std::map<int, glm::dvec4> sums;
  for (Column* c : tubes)
    for (Ball* b : c->balls) {
      const glm::vec3 centre = Camera::main()->world_to_screen_point(b->transform().position(), Screen::size());
      const glm::vec3 edge =
          Camera::main()->world_to_screen_point(b->transform().position() + glm::vec3(0.125f, 0.f, 0.f), Screen::size());
      const float r = (edge.x - centre.x) * 0.6f;
      for (int y = static_cast<int>(centre.y - r); y <= static_cast<int>(centre.y + r); ++y)
        for (int x = static_cast<int>(centre.x - r); x <= static_cast<int>(centre.x + r); ++x) {
          if (x < 0 || y < 0 || x >= size.x || y >= size.y) continue;
          if (glm::distance(glm::vec2(x, y) + 0.5f, glm::vec2(centre)) > r) continue;
          const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4];
          sums[b->ID] += glm::dvec4(to_linear(p[0] / 255.f), to_linear(p[1] / 255.f), to_linear(p[2] / 255.f), 1.0);
        }
    }
  std::map<int, glm::vec3> out;
  for (const auto& [id, s] : sums) {
    const glm::vec3 lin(glm::dvec3(s) / s.w);
    out[id] = srgb_to_lab({to_srgb(lin.r), to_srgb(lin.g), to_srgb(lin.b)});
  }
  return out;
}

// The least CIEDE2000 between two colours of each theme, as drawn. Most looks hold 20; three
// hold 15, where the finish itself takes colour away: the faces' ink and cheeks cover much of
// each smiley, a marble's dark glass core halves its chroma, and a planet's bands mix its colour
// with shadow.
constexpr float kApart = 20.f;
const std::map<std::string_view, float> kThemeApart = {{"themeemoji", 15.f}, {"thememarble", 15.f}, {"themeplanet", 15.f}};

TEST_F(PlayerView, EveryThemesTwelveColoursAreClearlyApartAsDrawn) {
  // Level 1901: twelve colours, symbols off.
  ASSERT_NO_FATAL_FAILURE(start(1901));
  BallSymbols::instance->set_enabled(false);
  ASSERT_EQ(window_->drawable_size(), kWindow);
  for (const Theme& theme : themes()) {
    SCOPED_TRACE(std::string(theme.id));
    Stylecontroller::instance->set_themeuse(std::string(theme.id));
    frames(3);
    shoot("colours_" + std::string(theme.id));
    const std::map<int, glm::vec3> seen = seen_colours(game().columnList, window_->drawable_size());
    ASSERT_EQ(seen.size(), 12u);
    // GT_COLOUR_DUMP names a file that gets each colour as authored and as seen, for tuning.
    if (const char* dump = std::getenv("GT_COLOUR_DUMP"))
      if (FILE* f = std::fopen(dump, "a")) {
        for (const auto& [id, lab] : seen) {
          const glm::vec4 c = theme.balls[static_cast<std::size_t>(id - 1)];
          std::fprintf(f, "%s %d %f %f %f %f %f %f\n", std::string(theme.id).c_str(), id, c.r, c.g, c.b, lab.x, lab.y, lab.z);
        }
        for (const glm::vec3& b : theme_background_colors(theme))
          std::fprintf(f, "bg %s %f %f %f\n", std::string(theme.id).c_str(), b.r, b.g, b.b);
        std::fclose(f);
      }
    const auto bar = kThemeApart.find(theme.id);
    const float need = bar == kThemeApart.end() ? kApart : bar->second;
    float least = 1e9f;
    std::string closest;
    for (auto i = seen.begin(); i != seen.end(); ++i)
      for (auto j = std::next(i); j != seen.end(); ++j) {
        const float d = ciede2000(i->second, j->second);
        EXPECT_GE(d, need) << "colours " << i->first << " and " << j->first << " look alike";
        if (d < least) {
          least = d;
          closest = std::to_string(i->first) + "/" + std::to_string(j->first);
        }
      }
    // An empty vessel reads as empty: through its glass, half way up, the backdrop looks much
    // as it does beside the vessel.
    Column* empty = nullptr;
    for (Column* c : game().columnList)
      if (c->balls.empty()) empty = c;
    ASSERT_NE(empty, nullptr);
    auto lab_at = [&](glm::vec3 world) {
      const glm::vec3 at = Camera::main()->world_to_screen_point(world, Screen::size());
      glm::dvec3 sum(0.0);
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          const glm::u8vec4 p = read_pixel(glm::ivec2(at) + glm::ivec2(dx, dy), window_->drawable_size().y);
          sum += glm::dvec3(to_linear(p.r / 255.f), to_linear(p.g / 255.f), to_linear(p.b / 255.f));
        }
      const glm::vec3 lin(sum / 25.0);
      return srgb_to_lab({to_srgb(lin.r), to_srgb(lin.g), to_srgb(lin.b)});
    };
    const glm::vec3 mid = empty->transform().position() + glm::vec3(0.f, 0.6f, 0.f);
    const float through = ciede2000(lab_at(mid), lab_at(mid + glm::vec3(0.35f, 0.f, 0.f)));
    EXPECT_LT(through, 8.f) << "the empty vessel looks filled";
    std::printf("%-16s closest pair %-6s %.1f, empty glass %.1f\n", std::string(theme.id).c_str(), closest.c_str(),
                least, through);
  }
}

// A launch's loading bar is seen to fill: drawn frame after frame, its filled part grows
// from nothing to the whole track before the intro comes.
TEST_F(PlayerView, TheLoadingBarIsSeenToFill) {
  ASSERT_NO_FATAL_FAILURE(start(3, GT_ASSETS_DIR, "Loading"));
  Graphic* fill = UiRouter::main().find_shown<Graphic>("loadingImg");
  ASSERT_NE(fill, nullptr);
  const ScreenRect track = Rect::screen_rect_of(fill->node());
  const glm::vec3 colour = glm::vec3(fill->color()) * 255.f;
  // The filled share of the bar's middle row, as drawn.
  auto drawn = [&] {
    int on = 0, all = 0;
    for (int x = static_cast<int>(track.min.x) + 2; x < static_cast<int>(track.max.x) - 2; ++x, ++all) {
      const glm::u8vec4 p = read_pixel({x, static_cast<int>(track.center().y)}, window_->drawable_size().y);
      on += glm::distance(glm::vec3(p.r, p.g, p.b), colour) < 40.f;
    }
    return static_cast<float>(on) / static_cast<float>(all);
  };
  std::vector<float> seen;
  // The frame that lets the intro in is still drawn with the loading scene (the switch comes
  // after the drawing), so every frame up to it counts.
  for (int i = 0; i < 300 && app_->scenes().active()->name() == "Loading"; ++i) {
    frames(1);
    seen.push_back(drawn());
    if (seen.size() == 15) shoot("loading_bar");
  }
  ASSERT_EQ(app_->scenes().active()->name(), "Intro");
  ASSERT_GT(seen.size(), 10u);
  EXPECT_LT(seen.front(), 0.05f) << "empty at first";
  EXPECT_GT(seen.back(), 0.95f) << "full before the intro";
  int between = 0;
  for (std::size_t i = 1; i < seen.size(); ++i) {
    EXPECT_GE(seen[i], seen[i - 1] - 0.02f) << "frame " << i;
    between += seen[i] > 0.1f && seen[i] < 0.9f;
  }
  EXPECT_GE(between, 8) << "the fill is seen on its way";
}

// While an advert covers the screen no key reaches the game: Escape under an interstitial
// used to open the settings behind it, found there when the advert closed.
TEST_F(PlayerView, NoKeyReachesTheGameUnderAnAdvert) {
  ASSERT_NO_FATAL_FAILURE(start(1901));
  HouseAdService* ads = window_->ads();
  ASSERT_NE(ads, nullptr);
  for (int i = 0; i < 300 && !ads->is_interstitial_ready(); ++i) frames(1);
  ASSERT_TRUE(ads->is_interstitial_ready());
  Ball* top = game().columnList[0]->balls.back();
  const glm::vec2 ball_at(Camera::main()->world_to_screen_point(top->transform().position(), Screen::size()));
  const glm::vec3 board_before = patch(ball_at);
  bool closed = false;
  ASSERT_TRUE(ads->show_interstitial([&closed] { closed = true; }));
  frames(2);
  push_key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  push_key(SDLK_1, SDL_SCANCODE_1);
  push_key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
  frames(5);
  shoot("advert_keys_under");
  EXPECT_FALSE(PausePanel::instance->Pausetable->active_in_hierarchy()) << "Escape opened the settings under the advert";
  EXPECT_EQ(game().Ballchoise, nullptr) << "a tube key lifted a ball under the advert";
  // Closed by its button once it may be: the board is back, as it was, with no card over it.
  frames(60 * 5 + 5);
  const glm::vec2 close = Rect::screen_rect_of(ads->close_button()->node()).center();
  push_mouse(SDL_MOUSEBUTTONDOWN, close);
  frames(1);
  push_mouse(SDL_MOUSEBUTTONUP, close);
  frames(30);
  ASSERT_TRUE(closed);
  shoot("advert_keys_after");
  EXPECT_LT(glm::distance(patch(ball_at), board_before), 12.f) << "something covers the board after the advert";
  EXPECT_FALSE(PausePanel::instance->Pausetable->active_in_hierarchy());
  // And keys work again.
  push_key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  frames(30);
  EXPECT_TRUE(PausePanel::instance->Pausetable->active_in_hierarchy()) << "Escape opens the settings again";
}

// A hint shows which way: the ball to move bobs up out of its slot and an arc of dots runs
// from above its tube to an arrowhead over the tube to drop on.
TEST_F(PlayerView, TheHintShowsTheBallToMoveAndWhereItGoes) {
  ASSERT_NO_FATAL_FAILURE(start(3, std::string(GT_SOURCE_DIR) + "/tests/board/hint_levels"));
  HintControll& hint = *HintControll::instance;
  hint.test_mode = true;  // no video: the answer comes with the next frame
  shoot("hint_before");
  hint.ShowHint();
  frames(2);
  ASSERT_TRUE(hint.hint().has_value());
  Column* from = game().column(hint.hint()->from);
  Column* to = game().column(hint.hint()->to);
  ASSERT_TRUE(from && to && !from->balls.empty());
  Ball* ball = from->balls.back();
  const float rest = from->built_slot(from->balls.size() - 1).y;
  frames(30);  // the top of the bob
  shoot("hint_shown");
  EXPECT_GT(ball->transform().local_position().y, rest + HintControll::kLift * 0.8f) << "the ball to move rises";
  const glm::vec2 ball_at(Camera::main()->world_to_screen_point(ball->transform().position(), Screen::size()));
  const glm::vec3 own = glm::vec3(ball->node().get<MeshRenderer>()->material()->color()) * 255.f;
  EXPECT_LT(glm::distance(patch(ball_at), own), 80.f) << "drawn where it rose to";
  // Every dot and the head are drawn in the arc's ink, and the head stands over the target.
  Node* arc = hint.arc().root();
  ASSERT_TRUE(arc && arc->active_in_hierarchy());
  ASSERT_EQ(arc->child_count(), static_cast<std::size_t>(HintArc::kDots + 1));
  const glm::vec3 ink = glm::vec3(arc->child(0).get<MeshRenderer>()->material()->color()) * 255.f;
  for (std::size_t i = 0; i < arc->child_count(); ++i) {
    const glm::vec3 at = Camera::main()->world_to_screen_point(arc->child(i).transform().position(), Screen::size());
    // The head's tip is its point: its body lies a little behind it along the arc.
    glm::vec2 probe(at);
    if (i + 1 == arc->child_count()) {
      const glm::vec3 prev = Camera::main()->world_to_screen_point(arc->child(i - 1).transform().position(), Screen::size());
      probe += glm::normalize(glm::vec2(prev) - probe) * 6.f;
    }
    EXPECT_LT(glm::distance(patch(probe), ink), 60.f) << "arc piece " << i << " at " << probe.x << "," << probe.y;
  }
  const glm::vec2 head(Camera::main()->world_to_screen_point(arc->child(HintArc::kDots).transform().position(), Screen::size()));
  const glm::vec2 target(Camera::main()->world_to_screen_point(to->center(), Screen::size()));
  const glm::vec2 source(Camera::main()->world_to_screen_point(from->center(), Screen::size()));
  EXPECT_LT(std::abs(head.x - target.x), std::abs(head.x - source.x)) << "the arrow points at the target";
  // When the hint ends the ball is back in its slot and the arc is gone.
  frames(120);
  EXPECT_FALSE(hint.hint().has_value());
  EXPECT_NEAR(ball->transform().local_position().y, rest, 1e-4f);
  EXPECT_FALSE(arc->active_in_hierarchy());
}

// The interface draws a turned image turned: a coin spinning about its upright axis narrows
// and widens, as the flying coins (which carry Rotate) do on their way to the counter.
TEST_F(PlayerView, TurnedImagesAreDrawnTurned) {
  ASSERT_NO_FATAL_FAILURE(start(1901));
  Graphic* icon = UiRouter::main().find_shown<Graphic>("CoinIcon");
  ASSERT_NE(icon, nullptr);
  const ScreenRect box = Rect::screen_rect_of(icon->node());
  // Gold pixels along the coin's middle row.
  auto gold_width = [&] {
    int n = 0;
    for (int x = static_cast<int>(box.min.x) - 4; x <= static_cast<int>(box.max.x) + 4; ++x) {
      const glm::u8vec4 p = read_pixel({x, static_cast<int>(box.center().y)}, window_->drawable_size().y);
      n += p.r > 170 && p.g > 110 && p.b < 120;
    }
    return n;
  };
  frames(2);
  const int flat = gold_width();
  ASSERT_GT(flat, 20);
  icon->node().transform().set_local_rotation(glm::angleAxis(glm::radians(65.f), glm::vec3(0.f, 1.f, 0.f)));
  frames(2);
  shoot("coin_turned");
  const int turned = gold_width();
  EXPECT_NEAR(static_cast<float>(turned) / static_cast<float>(flat), std::cos(glm::radians(65.f)), 0.12f);
  icon->node().transform().set_local_rotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  frames(2);
  EXPECT_EQ(gold_width(), flat) << "and whole again face on";
  // The flying coins spin.
  int spinning = 0;
  app_->scenes().active()->each<Rotate>([&](Rotate& r) { spinning += r.node().name() == "diamonimage"; });
  EXPECT_GT(spinning, 0);
}

// In a landscape window the largest board uses the width: its two rows stand side by side,
// the balls come out large, and the board stays clear of the top bar and the aid row.
TEST_F(PlayerView, ALandscapeWindowGivesTheBoardItsWidth) {
  ASSERT_NO_FATAL_FAILURE(start(1802));
  ASSERT_EQ(game().columnList.size(), 14u);
  auto ball_radius = [&] {
    Ball* b = game().columnList[0]->balls.front();
    const glm::vec3 c = Camera::main()->world_to_screen_point(b->transform().position(), Screen::size());
    const glm::vec3 e = Camera::main()->world_to_screen_point(b->transform().position() + glm::vec3(0.125f, 0.f, 0.f), Screen::size());
    return e.x - c.x;
  };
  const float portrait = ball_radius();
  SDL_SetWindowSize(window_->window().sdl(), 1280, 720);
  for (int i = 0; i < 100 && window_->drawable_size() != glm::ivec2(1280, 720); ++i) SDL_Delay(10);
  frames(3);
  ASSERT_EQ(Screen::size(), glm::ivec2(1280, 720));
  shoot("landscape_1802_resized");
  const float wide = ball_radius();
  EXPECT_GT(wide, 24.f) << "balls of about 50 px across, not 28";
  ScreenRect board{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  for (Column* c : game().columnList)
    for (Ball* b : c->balls) {
      const glm::vec2 at(Camera::main()->world_to_screen_point(b->transform().position(), Screen::size()));
      board.min = glm::min(board.min, at - wide);
      board.max = glm::max(board.max, at + wide);
      // Pixels only where the suite's window had its first width: this server keeps the
      // grown part of a resized window's surface unpainted (a window opened at 1280 x 720
      // draws all of it, see the note's screenshot).
      if (at.x + wide < static_cast<float>(kWindow.x)) {
        EXPECT_LT(glm::distance(patch(at), glm::vec3(b->node().get<MeshRenderer>()->material()->color()) * 255.f), 90.f)
            << "tube " << c->ID << " is drawn where it stands";
      }
    }
  EXPECT_GT(board.size().x, 1280.f * 0.6f) << "the board spans most of the width";
  const ScreenRect hint = Rect::screen_rect_of(UiRouter::main().find_shown<Graphic>("HintBTN")->node());
  const ScreenRect undo = Rect::screen_rect_of(UiRouter::main().find_shown<Graphic>("ReturnBTN")->node());
  EXPECT_LT(board.max.y + 8.f, hint.min.y) << "clear of the aid row";
  EXPECT_GT(board.min.y, undo.max.y) << "clear of the top bar";
  // Back to portrait: the rows stand one above the other again.
  SDL_SetWindowSize(window_->window().sdl(), kWindow.x, kWindow.y);
  for (int i = 0; i < 100 && window_->drawable_size() != kWindow; ++i) SDL_Delay(10);
  frames(3);
  EXPECT_NEAR(ball_radius(), portrait, 0.5f);
  EXPECT_GT(game().row1->position().y, game().row2->position().y + 1.f);
}

// The extra tube rises into place from its foot where the player sees it, instead of being
// there at once.
TEST_F(PlayerView, TheExtraTubeRisesIntoPlace) {
  ASSERT_NO_FATAL_FAILURE(start(5, std::string(GT_SOURCE_DIR) + "/tests/board/levels"));
  AdManager::instance->testAds = true;  // the grant comes at once
  const std::size_t before = game().columnList.size();
  game().AddColumn();
  ASSERT_EQ(game().columnList.size(), before + 1);
  Column* added = game().columnList.back();
  // Near its rim, where only the risen glass is drawn.
  const glm::vec2 rim(Camera::main()->world_to_screen_point(added->transform().position() + glm::vec3(0.15f, 1.1f, 0.f),
                                                            Screen::size()));
  frames(2);
  shoot("extra_tube_rising");
  EXPECT_LT(added->transform().local_scale().y, 0.5f) << "still low";
  const glm::vec3 early = patch(rim);
  frames(40);
  shoot("extra_tube_risen");
  EXPECT_FLOAT_EQ(added->transform().local_scale().y, 1.f);
  EXPECT_GT(glm::distance(patch(rim), early), 12.f) << "its glass is drawn up to the rim once it has risen";
}

// The removed colour's balls shrink out where they stand before the stacks close up.
TEST_F(PlayerView, RemovedBallsShrinkOutBeforeTheStacksCloseUp) {
  ASSERT_NO_FATAL_FAILURE(start(5, std::string(GT_SOURCE_DIR) + "/tests/board/levels"));
  AdManager::instance->testAds = true;
  // Every ball where it stands, with its colour.
  struct Seen {
    Ball* ball;
    int colour;
    glm::vec2 at;
  };
  std::vector<Seen> all;
  for (Column* c : game().columnList)
    for (Ball* b : c->balls)
      all.push_back({b, b->ID, glm::vec2(Camera::main()->world_to_screen_point(b->transform().position(), Screen::size()))});
  game().RemoveBallForVideo();
  frames(4);
  shoot("removal_shrinking");
  std::vector<Seen> removed;
  for (const Seen& s : all) {
    bool still = false;
    for (Column* c : game().columnList)
      for (Ball* b : c->balls) still = still || b == s.ball;
    if (!still) removed.push_back(s);
  }
  ASSERT_FALSE(removed.empty());
  for (const Seen& s : removed) {
    const float scale = s.ball->transform().local_scale().x;
    EXPECT_TRUE(s.ball->node().active_in_hierarchy() && scale > 0.05f && scale < 0.999f) << "shrinking, seen, at " << scale;
    const glm::vec3 own = glm::vec3(s.ball->node().get<MeshRenderer>()->material()->color()) * 255.f;
    EXPECT_LT(glm::distance(patch(s.at), own), 80.f) << "still drawn where it stood";
  }
  frames(40);
  shoot("removal_done");
  for (const Seen& s : removed) {
    EXPECT_FALSE(s.ball->node().active_in_hierarchy()) << "gone back to the pool";
    EXPECT_EQ(s.ball->transform().local_scale(), glm::vec3(1.f)) << "whole for its next level";
  }
}

// With symbols on, each colour's shape covers about as much of its ball as every other: a
// shape much smaller than the rest reads as a speck, and one drawn where it matches the ball
// (a white dot in a white highlight) is not seen. Measured, in every theme, as the share of
// each ball's disc that symbols on changes from symbols off.
TEST_F(PlayerView, TheTwelveSymbolsCarryEqualWeight) {
  ASSERT_NO_FATAL_FAILURE(start(1901));
  const glm::ivec2 size = window_->drawable_size();
  for (const Theme& theme : themes()) {
    SCOPED_TRACE(std::string(theme.id));
    Stylecontroller::instance->set_themeuse(std::string(theme.id));
    std::vector<std::uint8_t> off, on;
    BallSymbols::instance->set_enabled(false);
    frames(3);
    read_framebuffer(size, off);
    BallSymbols::instance->set_enabled(true);
    frames(3);
    read_framebuffer(size, on);
    shoot("symbols_" + std::string(theme.id));
    std::map<int, glm::ivec2> ink;  // per colour: changed pixels, all pixels
    for (Column* c : game().columnList)
      for (Ball* b : c->balls) {
        const glm::vec3 centre = Camera::main()->world_to_screen_point(b->transform().position(), Screen::size());
        const glm::vec3 edge =
            Camera::main()->world_to_screen_point(b->transform().position() + glm::vec3(0.125f, 0.f, 0.f), Screen::size());
        const float r = edge.x - centre.x;
        for (int y = static_cast<int>(centre.y - r); y <= static_cast<int>(centre.y + r); ++y)
          for (int x = static_cast<int>(centre.x - r); x <= static_cast<int>(centre.x + r); ++x) {
            if (glm::distance(glm::vec2(x, y) + 0.5f, glm::vec2(centre)) > r) continue;
            const std::size_t k = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
            const float change = glm::distance(glm::vec3(on[k], on[k + 1], on[k + 2]), glm::vec3(off[k], off[k + 1], off[k + 2]));
            ink[b->ID] += glm::ivec2(change > 60.f ? 1 : 0, 1);
          }
      }
    ASSERT_EQ(ink.size(), 12u);
    float least = 1.f, most = 0.f;
    for (const auto& [id, n] : ink) {
      const float share = static_cast<float>(n.x) / static_cast<float>(n.y);
      if (theme.id == kDefaultThemeId)
        std::printf("colour %2d %-16s ink %.2f\n", id, BallSymbols::mesh_for(id)->name().c_str(), share);
      least = std::min(least, share);
      most = std::max(most, share);
    }
    EXPECT_GT(least, 0.1f) << "every symbol is big enough to read (a flat sweet or gem fills less of its disc)";
    EXPECT_LT(most / least, 1.6f) << "no symbol outweighs another";
  }
  BallSymbols::instance->set_enabled(false);
}

// The page's vertical motion between two frames, as drawn: the shift (screen pixels, down
// positive) that best lays one frame's row profile of the screen strip `xs` x `ys` on the other.
int drawn_shift(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after, glm::ivec2 size,
                glm::ivec2 xs, glm::ivec2 ys, int reach) {
  auto profile = [&](const std::vector<std::uint8_t>& rgba) {
    std::vector<float> p;
    for (int y = ys.x; y < ys.y; ++y) {
      float sum = 0.f;
      for (int x = xs.x; x < xs.y; ++x) {
        const std::uint8_t* q = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4];
        sum += static_cast<float>(q[0] + q[1] + q[2]);
      }
      p.push_back(sum / static_cast<float>(xs.y - xs.x));
    }
    return p;
  };
  const std::vector<float> a = profile(before), b = profile(after);
  const int rows = static_cast<int>(a.size());
  int best = 0;
  float best_error = 1e30f;
  for (int s = -reach; s <= reach; ++s) {
    float error = 0.f;
    int n = 0;
    for (int y = std::max(0, s); y < std::min(rows, rows + s); ++y, ++n) error += std::abs(b[static_cast<std::size_t>(y)] - a[static_cast<std::size_t>(y - s)]);
    if (n < rows / 4) continue;
    error /= static_cast<float>(n);
    if (error < best_error - 1e-3f || (std::abs(error - best_error) <= 1e-3f && std::abs(s) < std::abs(best))) {
      best_error = error;
      best = s;
    }
  }
  return best;
}

// During a paid roulette the shop page glides after the frame: only when the frame would leave
// the view, eased over several frames, and turning back only where the walk wraps around to
// the first candidate. Measured on the drawn page in an item column the frame is not in.
TEST_F(PlayerView, TheShopPageGlidesAfterTheRouletteFrameWithoutJumps) {
  struct Case {
    const char* name;
    std::vector<int> owned;  // items owned besides the first (in use)
    int steps;
    int wraps;  // the walk's returns to its first candidate
  };
  // Nine candidates over all four rows: the walk passes them twice and a half. Six candidates
  // in the two middle rows: they fit in the view, so the page moves once before the walk.
  const Case cases[] = {{"all rows", {}, 22, 2}, {"middle rows", {1, 2, 9}, 15, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(start(1));
    // The data folder is the test's: what the case before won is given back.
    for (std::size_t i = 1; i < Shopcontroll::instance->Theme.size(); ++i)
      Preferences::main().set_text(Shopcontroll::instance->Theme[i]->get<ItemShopControll>()->IDshop,
                                   std::count(c.owned.begin(), c.owned.end(), static_cast<int>(i)) ? ItemShopControll::kOwnedText : "False");
    Preferences::main().set_float(CoinManager::kCoinKey, 5000.f);
    Shopcontroll& shop = *Shopcontroll::instance;
    ASSERT_EQ(UiRouter::main().click("ShopBTN"), UiCommand::kDone);
    frames(40);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (window_->ui().sprites_pending() && std::chrono::steady_clock::now() < until) frames(1);
    frames(2);
    ScrollView& scroll = *shop.node().find_in_children<ScrollView>();
    const ScreenRect view = scroll.viewport_rect();
    const glm::ivec2 size = window_->drawable_size();
    const glm::ivec2 ys(static_cast<int>(view.min.y) + 2, static_cast<int>(view.max.y) - 2);
    auto column_of = [&](Node& n) { return static_cast<int>(std::find(shop.Theme.begin(), shop.Theme.end(), &n) - shop.Theme.begin()) % 3; };
    auto strip_of = [&](int column) {
      const ScreenRect r = Rect::screen_rect_of(*shop.Theme[static_cast<std::size_t>(column)]);
      return glm::ivec2(static_cast<int>(r.min.x) + 4, static_cast<int>(r.max.x) - 4);
    };
    auto frame_column = [&]() -> int {
      if (!shop.UnlockImage->active_in_hierarchy() || !shop.UnlockImage->parent()) return -1;
      return column_of(*shop.UnlockImage->parent());
    };

    Node* first_candidate = nullptr;
    for (Node* n : shop.Theme)
      if (!first_candidate && !n->get<ItemShopControll>()->equiped()) first_candidate = n;
    shop.fixed_steps = c.steps;
    shop.GetThemevs3000G();
    ASSERT_TRUE(shop._isruning);
    std::vector<std::uint8_t> last, now;
    frames(1);
    read_framebuffer(size, last);
    float page_top = shop.Content[0]->screen_rect().min.y;
    int last_column = frame_column();
    std::vector<int> moves;  // drawn shift per frame
    int biggest = 0, frames_shown = 0, first_walk_frame = -1, rested = 0, arriving = 0;
    bool shot = false;
    // Until the walk's last step: then the popup comes up over the page.
    for (int f = 0; f < 60 * 7 && shop._isruning; ++f) {
      Node* resting_on = shop.UnlockImage->parent();
      frames(1);
      if (!shop._isruning) break;
      read_framebuffer(size, now);
      const int col = frame_column();
      rested = shop.UnlockImage->parent() == resting_on ? rested + 1 : 0;
      int free = 0;
      while (free == col || free == last_column) ++free;
      const int shift = drawn_shift(last, now, size, strip_of(free), ys, 360);
      const float top = shop.Content[0]->screen_rect().min.y;
      // The drawn motion is the page's own (the measure sees what the layout moved).
      EXPECT_NEAR(static_cast<float>(shift), top - page_top, 2.5f) << "frame " << f;
      page_top = top;
      moves.push_back(shift);
      biggest = std::max(biggest, std::abs(shift));
      if (col >= 0) {
        if (first_walk_frame < 0) first_walk_frame = f;
        ++frames_shown;
        // The frame's ring is drawn, gold, across its top and bottom edges: wholly in view.
        // Where the walk wraps around to its first candidate the page has a sixth of a second
        // to glide back; elsewhere the item is in view before the frame gets there.
        const ScreenRect r = Rect::screen_rect_of(*shop.UnlockImage);
        if (shop.UnlockImage->parent() == first_candidate && rested < 10) ++arriving;
        else for (float y : {r.min.y + r.size().y * 0.09f, r.max.y - r.size().y * 0.09f}) {
          const glm::u8vec4 p = read_pixel(glm::ivec2(static_cast<int>(r.center().x), static_cast<int>(y)), size.y);
          EXPECT_TRUE(p.r > 180 && p.g > 110 && p.r - p.b > 60) << "frame " << f << " ring at " << y << " is " << int(p.r) << "," << int(p.g) << "," << int(p.b);
        }
        if (!shot && std::abs(shift) > 0) {
          shoot(std::string("shop_glide_") + (c.owned.empty() ? "all" : "middle"));
          shot = true;
        }
      }
      last_column = col;
      std::swap(last, now);
    }
    ASSERT_GT(frames_shown, 60);
    EXPECT_LT(arriving, frames_shown / 4);
    // Runs of motion: each a direction kept over its frames.
    std::vector<int> runs;
    for (std::size_t i = 0; i < moves.size(); ++i) {
      if (std::abs(moves[i]) < 2) continue;
      const int dir = moves[i] > 0 ? 1 : -1;
      if (runs.empty() || runs.back() != dir) runs.push_back(dir);
    }
    const long ups = std::count(runs.begin(), runs.end(), 1);
    std::printf("%s: largest move %d px in a frame (view %.0f px), %zu runs of motion, %ld up\n", c.name, biggest,
                view.size().y, runs.size(), ups);
    if (c.owned.empty()) {
      EXPECT_EQ(ups, c.wraps) << "the page comes back up only where the walk wraps";
      EXPECT_LE(runs.size(), static_cast<std::size_t>(2 * c.wraps + 1)) << "and otherwise only goes down";
    } else {
      EXPECT_LE(runs.size(), 1u) << "every candidate in view: the walk moves nothing";
      for (std::size_t i = static_cast<std::size_t>(first_walk_frame) + 15; i < moves.size(); ++i)
        EXPECT_EQ(moves[i], 0) << "frame " << i;
    }
    // A glide, not a jump: no frame moves the page by more than a fifth of the view.
    EXPECT_LE(static_cast<float>(biggest), view.size().y * 0.2f);
    TearDown();
  }
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The mean difference of two frames over a screen rectangle, per colour channel, 0..255,
// leaving out the pixels under `masks`.
float region_change(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, glm::ivec2 size,
                    const ScreenRect& r, const std::vector<ScreenRect>& masks = {}) {
  double sum = 0.0;
  std::size_t n = 0;
  for (int y = std::max(0, static_cast<int>(r.min.y)); y < std::min(size.y, static_cast<int>(r.max.y)); ++y)
    for (int x = std::max(0, static_cast<int>(r.min.x)); x < std::min(size.x, static_cast<int>(r.max.x)); ++x) {
      const glm::vec2 at(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      if (std::any_of(masks.begin(), masks.end(), [at](const ScreenRect& m) { return m.contains(at); })) continue;
      const std::size_t k = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
      for (int ch = 0; ch < 3; ++ch) sum += std::abs(static_cast<int>(a[k + ch]) - static_cast<int>(b[k + ch]));
      n += 3;
    }
  return n ? static_cast<float>(sum / static_cast<double>(n)) : 0.f;
}

// The claimed gold's card stands clear of the victory ribbon, the stars and the texts, fades
// out, lets the coins fly from itself, and the counter counts only as the first coin lands.
TEST_F(PlayerView, TheClaimedGoldIsShownClearOfTheRibbonFadesAndFliesToTheCounter) {
  ASSERT_NO_FATAL_FAILURE(start(1));
  Scene& scene = *app_->scenes().active();
  Node& card = *scene.find("Card");
  std::vector<Node*> kept{card.find_child("Ribbon"), scene.find("WonLevelText"), scene.find("PraiseText"),
                          scene.find("MovesResultText")};
  for (std::size_t i = 0; i < card.child_count(); ++i)
    if (card.child(i).name().starts_with("WinStar")) kept.push_back(&card.child(i));
  ASSERT_EQ(kept.size(), 7u);
  Node& banner = *scene.find("PopupHalo");
  Node& layer = *scene.find("coinParent");
  const glm::ivec2 size = window_->drawable_size();
  auto claim = [&] {
    Victorypanel::instance->Active(true);
    frames(60 * 5);  // the sequence and its confetti are over
    ASSERT_EQ(UiRouter::main().click("ClaimpThemeOrGold"), UiCommand::kDone);
  };

  std::vector<std::uint8_t> before, now, gone;
  Victorypanel::instance->Active(true);
  frames(60 * 5);  // the sequence and its confetti are over
  read_framebuffer(size, before);
  ASSERT_EQ(UiRouter::main().click("ClaimpThemeOrGold"), UiCommand::kDone);
  frames(1);
  const ScreenRect counter = Rect::screen_rect_of(*scene.find("CoinManager"));
  const std::string counted = CoinManager::instance->CoinText->text();
  frames(59);
  read_framebuffer(size, now);
  shoot("victory_gold_card");
  const ScreenRect card_rect = Rect::screen_rect_of(banner);
  for (Node* n : kept) {
    SCOPED_TRACE(n->name());
    EXPECT_FALSE(overlap(card_rect, Rect::screen_rect_of(*n)));
    EXPECT_LT(region_change(before, now, size, Rect::screen_rect_of(*n)), 2.f) << "drawn as before the claim";
  }
  EXPECT_FALSE(overlap(card_rect, Rect::screen_rect_of(*scene.find("NextLevelBTN")))) << "the way on stays free";
  EXPECT_GT(region_change(before, now, size, card_rect), 30.f) << "the card is drawn";

  // From here on, frame by frame: the card's face beside the amount, the coins and the counter.
  const glm::vec2 face = card_rect.center() + glm::vec2(card_rect.size().x * 0.14f, card_rect.size().y * 0.36f);
  const glm::vec3 face_shown = patch(face);
  struct Seen {
    glm::vec3 face;
    bool coin_out = false;      // a coin has come out, grown, this frame
    glm::vec2 coin_at{0.f};
    bool landed = false;        // a coin has reached the counter and gone
    float counter_change = 0.f;
  };
  std::vector<Seen> seen;
  std::vector<bool> flying(16, false);
  for (int f = 0; f < 60 * 3; ++f) {
    frames(1);
    read_framebuffer(size, now);
    Seen s;
    s.face = patch(face);
    std::vector<ScreenRect> coins;  // coins passing over the counter are not its change
    for (std::size_t i = 0; i < layer.child_count() && i < flying.size(); ++i) {
      Node& coin = layer.child(i);
      if (coin.active_self() && coin.transform().local_scale().x > 0.5f && !s.coin_out && !flying[i]) {
        s.coin_out = true;
        s.coin_at = Rect::screen_rect_of(coin).center();
      }
      if (flying[i] && !coin.active_self()) s.landed = true;
      flying[i] = coin.active_self() && coin.transform().local_scale().x > 0.5f;
      if (coin.active_self()) {
        ScreenRect m = Rect::screen_rect_of(coin);
        m.min -= m.size() * 0.1f;
        m.max += m.size() * 0.1f;
        coins.push_back(m);
      }
    }
    s.counter_change = region_change(before, now, size, counter, coins);
    seen.push_back(s);
    if (s.coin_out && std::none_of(seen.begin(), seen.end() - 1, [](const Seen& e) { return e.coin_out; }))
      shoot("victory_coins_leave_card");
  }
  read_framebuffer(size, gone);
  const glm::vec3 face_gone = patch(face);
  ASSERT_GT(glm::distance(face_shown, face_gone), 40.f);
  auto shown_share = [&](const Seen& s) {
    return glm::dot(s.face - face_gone, face_shown - face_gone) / glm::dot(face_shown - face_gone, face_shown - face_gone);
  };

  // A fade: several frames part way, and once gone it stays gone.
  int part_way = 0;
  for (const Seen& s : seen) part_way += shown_share(s) > 0.15f && shown_share(s) < 0.85f ? 1 : 0;
  EXPECT_GE(part_way, 4) << "the card fades out rather than being cut";
  const auto first_out = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.coin_out; });
  ASSERT_NE(first_out, seen.end()) << "coins fly";
  EXPECT_GT(shown_share(*first_out), 0.3f) << "the first coins come out while the card is still seen";
  ScreenRect around = card_rect;
  around.min -= card_rect.size().y * 0.3f;
  around.max += card_rect.size().y * 0.3f;
  EXPECT_TRUE(around.contains(first_out->coin_at)) << "out of the card";

  const auto first_landing = std::find_if(seen.begin(), seen.end(), [](const Seen& s) { return s.landed; });
  ASSERT_NE(first_landing, seen.end());
  for (auto it = seen.begin(); it != first_landing; ++it)
    EXPECT_LT(it->counter_change, 1.f) << "the counter waits for the first coin (frame " << it - seen.begin() << ")";
  bool rises = false;
  for (auto it = first_landing; it != seen.end() && it < first_landing + 4; ++it) rises = rises || it->counter_change > 3.f;
  EXPECT_TRUE(rises) << "and moves as it lands";
  EXPECT_NE(CoinManager::instance->CoinText->text(), counted) << "counted up in the end";

  // Clear of the ribbon, the stars, the texts and the next-level button at every screen shape.
  for (glm::ivec2 shape : {glm::ivec2(1280, 720), glm::ivec2(540, 1170), glm::ivec2(360, 640)}) {
    SCOPED_TRACE(shape.x * 10000 + shape.y);
    SDL_SetWindowSize(window_->window().sdl(), shape.x, shape.y);
    for (int i = 0; i < 100 && window_->drawable_size() != shape; ++i) SDL_Delay(10);
    frames(2);
    ASSERT_NO_FATAL_FAILURE(claim());
    frames(60);
    ASSERT_TRUE(banner.active_in_hierarchy());
    const ScreenRect r = Rect::screen_rect_of(banner);
    for (Node* n : kept) EXPECT_FALSE(overlap(r, Rect::screen_rect_of(*n))) << n->name();
    EXPECT_FALSE(overlap(r, Rect::screen_rect_of(*scene.find("NextLevelBTN"))));
    frames(60 * 3);
  }
  SDL_SetWindowSize(window_->window().sdl(), kWindow.x, kWindow.y);
  for (int i = 0; i < 100 && window_->drawable_size() != kWindow; ++i) SDL_Delay(10);
  frames(2);
}

}  // namespace
}  // namespace gt
