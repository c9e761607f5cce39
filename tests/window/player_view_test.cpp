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

namespace gt {
namespace {

constexpr glm::ivec2 kWindow{540, 960};

class PlayerView : public ::testing::Test {
 protected:
  static AppOptions options(const test::ScratchDir& data, std::string assets = GT_ASSETS_DIR,
                            const char* scene = "GamePlay") {
    AppOptions o;
    o.window = kWindow;
    o.data_dir = data.path().string();
    o.assets_dir = std::move(assets);
    o.scene = scene;
    o.seed = 7;
    return o;
  }
  static void SetUpTestSuite() {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::ScratchDir scratch;
    // Kept open for the whole run, as the other window suites do (Mesa stays loaded).
    window_ = GameWindow::open(options(scratch), game_icons(), &error_).release();
  }
  void start(int level, std::string assets = GT_ASSETS_DIR, const char* scene = "GamePlay") {
    if (!window_) GTEST_SKIP() << "no display: " << error_;
    app_ = std::make_unique<App>(options(data_, std::move(assets), scene), make_game_setup(at_level(level)));
    window_->attach(*app_);
    ASSERT_TRUE(app_->start());
    frames(3);
  }
  void TearDown() override {
    if (!window_ || !app_) return;
    // Worker threads (the shop's pictures, the shipped levels) end before the game does.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (window_->ui().sprites_pending() && std::chrono::steady_clock::now() < until) frames(1);
    LevelLibrary::main().wait();
    window_->detach();
    app_.reset();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      window_->pump_events();
      window_->frame(App::kFixedStep);
    }
  }
  void shoot(const std::string& name) const {
    if (const char* dir = std::getenv("GT_SHOT_DIR")) window_->save_screenshot(std::string(dir) + "/" + name + ".png");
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
  void push_mouse(Uint32 type, glm::vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    e.button.windowID = SDL_GetWindowID(window_->window().sdl());
    ASSERT_EQ(SDL_PushEvent(&e), 1);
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

  static inline GameWindow* window_ = nullptr;
  static inline std::string error_;
  test::ScratchDir data_;
  std::unique_ptr<App> app_;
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

}  // namespace
}  // namespace gt
