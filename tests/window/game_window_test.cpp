#include <gtest/gtest.h>

#include <SDL.h>
#include <stb/stb_image.h>

#include <array>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "board/ball.h"
#include "board/column.h"
#include "board/game_controll.h"
#include "levels/level_library.h"
#include "board/hint_controll.h"
#include "board/tut_controll.h"
#include "economy/coin_manager.h"
#include "levels/daily.h"
#include "panels/daily_panel.h"
#include "panels/shopcontroll.h"
#include "panels/victorypanel.h"
#include "board/ball_symbols.h"
#include "look/game_icons.h"
#include "look/stylecontroller.h"
#include "look/theme.h"
#include "look/theme_picture.h"
#include "platform/ads/house_ad_service.h"
#include "platform/app/app.h"
#include "platform/log/log.h"
#include "platform/app/window/frame_loop.h"
#include "platform/app/window/game_window.h"
#include "platform/app/window/screenshot.h"
#include "platform/app/window/window.h"
#include "platform/input/input.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_readback.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tweens.h"
#include "platform/prefs/preferences.h"
#include "platform/ui/draw/ui_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/rect.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_router.h"
#include "scenes/game_setup.h"
#include "scenes/gameplay_scene.h"
#include "support/scratch_dir.h"
#include "support/window_fixture.h"
#include "support/screen_box.h"

// SDL's D-Bus connection keeps a buffer that libdbus never frees; it is not ours to fix.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace gt {
namespace {

constexpr glm::ivec2 kWindow{540, 960};

std::string board_levels() { return std::string(GT_SOURCE_DIR) + "/tests/board/levels"; }

float distance(glm::u8vec4 p, glm::vec3 c) { return glm::distance(glm::vec3(p.r, p.g, p.b), c * 255.f); }

AppOptions window_options(const test::ScratchDir& data) { return test::window_game_options(data, board_levels()); }

// A fresh game on the second of the board tests' levels for each test.
class GameWindowTest : public test::WindowFixture<GameWindowTest> {
 protected:
  static void SetUpTestSuite() {
    test::ScratchDir scratch;
    open_window(window_options(scratch));
  }
  void SetUp() override {
    WindowFixture::SetUp();
    if (IsSkipped()) return;
    start_game(window_options(data_), at_level(2), 3);
  }

  glm::u8vec4 pixel_of(const Transform& t) const {
    return pixel(glm::vec2(Camera::main()->world_to_screen_point(t.position(), Screen::size())));
  }
  static glm::vec3 colour_of(const Ball& b) { return glm::vec3(b.node().get<MeshRenderer>()->material()->color()); }
  GameControll& game() { return *GameControll::instance; }
  /// A fresh game on shipped level 1802: fourteen tubes, twelve colours.
  void start_largest_board() { restart_game(shipped_levels(), at_level(1802)); }
  /// A fresh game on this test's store, started as `game` asks (a level, a day for today).
  void restart_at(const GameOptions& game) { restart_game(window_options(data_), game, 3); }
  AppOptions shipped_levels() const {
    AppOptions o = window_options(data_);
    o.assets_dir = GT_ASSETS_DIR;
    return o;
  }

  test::ScratchDir data_;
};

TEST_F(GameWindowTest, EveryBallShowsItsMaterialColourOverTheBackdrop) {
  ASSERT_EQ(window_->drawable_size(), kWindow);
  ASSERT_EQ(Screen::size(), kWindow);
  ASSERT_EQ(game().columnList.size(), 5u);
  int checked = 0;
  for (Column* c : game().columnList)
    for (Ball* b : c->balls) {
      glm::u8vec4 p = pixel_of(b->transform());
      float own = distance(p, colour_of(*b));
      EXPECT_LT(own, 75.f) << "tube " << c->ID << " ball colour " << b->ID;
      for (Column* c2 : game().columnList)
        for (Ball* other : c2->balls)
          if (other->ID != b->ID) {
            EXPECT_LT(own, distance(p, colour_of(*other))) << "tube " << c->ID;
          }
      ++checked;
    }
  EXPECT_EQ(checked, 12);
  const glm::vec3 clear(Camera::main()->clear_color());
  for (glm::vec2 at : {glm::vec2(5.f, 5.f), glm::vec2(270.f, 250.f), glm::vec2(535.f, 700.f)})
    EXPECT_GT(distance(pixel(at), clear), 40.f) << "the clear colour shows at " << at.x << "," << at.y;
}

// The board is drawn with depth in its own layer and copied to the window, whose framebuffer
// has no depth buffer to hold a screen's worth of memory: the balls still show in front of
// the glass and backdrop (above).
TEST_F(GameWindowTest, TheWindowsOwnFramebufferHasNoDepthBuffer) {
  frames(2);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint depth = -1, colour = -1;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &depth);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &colour);
  EXPECT_EQ(depth, GL_NONE);
  EXPECT_EQ(colour, GL_FRAMEBUFFER_DEFAULT);
}

TEST_F(GameWindowTest, InterfaceDrawsButtonsAndCrispText) {
  Selectable* undo = UiRouter::main().find_shown<Selectable>("ReturnBTN");
  ASSERT_NE(undo, nullptr);
  ScreenRect r = Rect::screen_rect_of(undo->node());
  EXPECT_GE(r.size().x, 60.f) << "a thumb-sized button at 540 x 960";
  // Inside the rounded body, away from the icon: the button's own orange.
  glm::u8vec4 body = pixel({r.min.x + r.size().x * 0.12f, r.center().y});
  EXPECT_GT(body.r, 200);
  EXPECT_GT(body.r, body.b + 80);

  Label* level = UiRouter::main().find_shown<Label>("LevelText");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->text(), "Level 2");
  ScreenRect lr = level->screen_rect();
  int white = 0, dark = 0;
  for (int y = static_cast<int>(lr.min.y); y < static_cast<int>(lr.max.y); ++y)
    for (int x = static_cast<int>(lr.min.x); x < static_cast<int>(lr.max.x); x += 2) {
      glm::u8vec4 p = pixel({static_cast<float>(x), static_cast<float>(y)});
      if (p.r > 240 && p.g > 240 && p.b > 240) ++white;
      else if (p.r + p.g + p.b < 600) ++dark;
    }
  EXPECT_GT(white, 200) << "solid glyph interiors, not a blur";
  EXPECT_GT(dark, white) << "text, not a filled box";
  EXPECT_TRUE(window_->ui().has_font());
  EXPECT_EQ(window_->ui().stats().text_uploads, 0) << "unchanged texts come from the cache";
}

TEST_F(GameWindowTest, AMouseTapAtATubeLiftsItsTopBall) {
  Column* tube = game().columnList[0];
  Ball* top = tube->balls.back();
  const float start_y = top->transform().position().y;
  glm::vec2 at(Camera::main()->world_to_screen_point(tube->center(), Screen::size()));
  push_mouse(SDL_MOUSEBUTTONDOWN, at);
  frames(1);
  push_mouse(SDL_MOUSEBUTTONUP, at);
  frames(30);
  EXPECT_EQ(game().Ballchoise, top);
  EXPECT_GT(top->transform().position().y, start_y + 0.2f) << "it rose to the hover point";
  EXPECT_LT(distance(pixel_of(top->transform()), colour_of(*top)), 75.f) << "drawn where it hovers";
}

TEST_F(GameWindowTest, AStillBoardDrawsNothingUntilATapWhoseFrameIsDrawnAtOnce) {
  FrameLoop loop(*window_);
  auto turn_for = [&loop](double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) ASSERT_TRUE(loop.run_once());
  };
  // The board settles first: the shop's pictures, painted on a worker after the first frame,
  // come in with a frame of their own, which on a loaded machine or in the sanitizer build can
  // take seconds.
  std::uint64_t settled = window_->frames_drawn();
  for (int tries = 0; tries < 30; ++tries) {
    turn_for(1.0);
    if (window_->frames_drawn() == settled && tries > 0 && !window_->ui().sprites_pending()) break;
    settled = window_->frames_drawn();
  }
  turn_for(1.0);
  EXPECT_EQ(window_->frames_drawn(), settled) << "a still second draws no frame";
  EXPECT_GT(loop.last_wait(), 0.0) << "the loop sleeps instead";

  Column* tube = game().columnList[0];
  Ball* top = tube->balls.back();
  glm::vec2 at(Camera::main()->world_to_screen_point(tube->center(), Screen::size()));
  push_mouse(SDL_MOUSEBUTTONDOWN, at);
  push_mouse(SDL_MOUSEBUTTONUP, at);
  // The press wakes the loop at once; the lift shows from the next display frame on.
  int turns = 0;
  while (window_->frames_drawn() == settled && turns < 3) {
    ASSERT_TRUE(loop.run_once());
    ++turns;
  }
  EXPECT_EQ(game().Ballchoise, top);
  EXPECT_GT(window_->frames_drawn(), settled);
  EXPECT_LE(turns, 2) << "drawn within a display frame of the tap";
  turn_for(0.5);
  EXPECT_LT(distance(pixel_of(top->transform()), colour_of(*top)), 75.f) << "drawn where it hovers";
}

// The window keeps the last picture and redraws only the boxes of what changed: every such
// frame must equal the same state drawn from nothing, while a ball flies to another tube and
// the undo counter and the buttons change.
TEST_F(GameWindowTest, AFrameRedrawnOnlyWhereItChangedEqualsTheWholeFrame) {
  start_largest_board();
  frames(30);
  const glm::ivec2 size = window_->drawable_size();
  std::vector<std::uint8_t> part, whole;
  int partial = 0, checked = 0, board_hidden = 0;
  auto step_and_compare = [&](int n) {
    for (int i = 0; i < n; ++i) {
      frames(1);
      const DamageRegion& damage = window_->last_damage();
      if (damage.empty()) continue;
      if (!damage.whole()) ++partial;
      if (window_->last_board_damage().empty()) ++board_hidden;
      read_framebuffer(size, part);
      window_->redraw_whole();
      read_framebuffer(size, whole);
      std::size_t differing = 0;
      for (std::size_t k = 0; k < part.size(); ++k) differing += part[k] != whole[k];
      ASSERT_EQ(differing, 0u) << "frame " << checked << " drawn in " << damage.rects().size() << " boxes";
      ++checked;
    }
  };
  auto tap = [&](Column* tube) {
    glm::vec2 at(Camera::main()->world_to_screen_point(tube->center(), Screen::size()));
    push_mouse(SDL_MOUSEBUTTONDOWN, at);
    step_and_compare(1);
    push_mouse(SDL_MOUSEBUTTONUP, at);
  };
  Column* from = game().columnList[0];
  Column* empty = nullptr;
  for (Column* c : game().columnList)
    if (c->balls.empty()) empty = c;
  ASSERT_NE(empty, nullptr) << "the largest board has an empty tube";
  tap(from);
  step_and_compare(20);
  tap(empty);
  step_and_compare(40);
  EXPECT_EQ(empty->balls.size(), 1u) << "the ball moved";
  EXPECT_GT(partial, 10) << "most frames of the move redrew only a part of the screen";

  // The shop opens over the board and its page scrolls under the opaque card: the board is
  // not drawn there, and the picture is still the whole one.
  ASSERT_NE(Shopcontroll::instance, nullptr);
  Shopcontroll::instance->Active(true);
  step_and_compare(40);
  Node* pages = Shopcontroll::instance->node().find_descendant("ShopPages");
  ASSERT_NE(pages, nullptr);
  const int hidden_before = board_hidden;
  for (int i = 0; i < 12; ++i) {
    pages->get<ScrollView>()->drag_by({0.f, i < 6 ? -15.f : 15.f});
    step_and_compare(1);
  }
  EXPECT_GT(board_hidden - hidden_before, 6) << "scrolling the shop's page leaves the board under the card alone";
}

// The board is kept in a layer of its own: where only the interface changes (the gold counter
// counting, the victory overlay fading in over the board) the board is not drawn again, and
// the picture is still the one drawn from nothing.
TEST_F(GameWindowTest, WhereOnlyTheInterfaceChangesTheBoardIsNotDrawnAgain) {
  start_largest_board();
  frames(30);
  // The shop's pictures are painted on a worker and grow the atlas when they come in; on a
  // loaded machine that can land between a checked frame and its whole redraw, which then
  // samples the grown atlas. Let them come in first.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (window_->ui().sprites_pending() && std::chrono::steady_clock::now() < until) frames(1);
  ASSERT_FALSE(window_->ui().sprites_pending()) << "the late pictures came in";
  frames(2);
  const glm::ivec2 size = window_->drawable_size();
  std::vector<std::uint8_t> part, whole;
  struct Case {
    const char* name;
    std::function<void()> start;
    int settle;  // frames before the checked ones
    bool whole_screen;  // the interface changes all over the screen
  };
  const Case cases[] = {
      {"the counter counts", [] { CoinManager::instance->AddCoin(500.f); }, 2, false},
      {"the overlay fades in", [] { Victorypanel::instance->Active(true); }, 62, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.start();
    frames(c.settle);
    int checked = 0;
    for (int i = 0; i < 8; ++i) {
      frames(1);  // after a whole redraw the board layer is drawn anew: not counted
      frames(1);
      const DamageRegion& damage = window_->last_damage();
      ASSERT_FALSE(damage.empty()) << "frame " << i << ": the interface changed";
      EXPECT_EQ(damage.whole(), c.whole_screen);
      EXPECT_TRUE(window_->last_board_damage().empty()) << "frame " << i;
      EXPECT_EQ(window_->renderer().stats().meshes_drawn, 0) << "frame " << i;
      read_framebuffer(size, part);
      window_->redraw_whole();
      read_framebuffer(size, whole);
      std::size_t differing = 0;
      for (std::size_t k = 0; k < part.size(); ++k) differing += part[k] != whole[k];
      ASSERT_EQ(differing, 0u) << "frame " << i;
      // And that picture is the board's: with no overlay, the balls are drawn in their colours
      // (nearer their own than any other colour of the board, nearly all of them).
      if (!c.whole_screen) {
        int balls = 0, own = 0;
        for (Column* tube : game().columnList)
          for (Ball* b : tube->balls) {
            const glm::u8vec4 p = pixel_of(b->transform());
            bool nearest = true;
            for (Column* t2 : game().columnList)
              for (Ball* other : t2->balls)
                nearest = nearest && (other->ID == b->ID || distance(p, colour_of(*b)) <= distance(p, colour_of(*other)));
            ++balls;
            own += nearest ? 1 : 0;
          }
        EXPECT_GE(own * 10, balls * 9) << "frame " << i << ": " << own << " of " << balls;
      }
      ++checked;
    }
    EXPECT_EQ(checked, 8);
  }
}

// A still interface is not laid out again: its last quads are kept until something they are
// made from changes. After every kind of change the game makes (a tween fading a colour or
// moving a panel, a text, nodes shown and hidden, a scrolled page, a Rect resized, another
// theme, nodes made and destroyed) each frame's quads must be the ones a layout from nothing
// gives, and the frames that changed nothing must keep theirs. A ball in flight changes only
// the board: the interface keeps its quads through it, unless a node the interface reads
// changes too (one moved into or out of a canvas, one under a canvas, one a canvas stands on).
TEST_F(GameWindowTest, AnInterfaceKeptFromTheLastFrameEqualsOneLaidOutAnew) {
  start_largest_board();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (window_->ui().sprites_pending() && std::chrono::steady_clock::now() < until) frames(1);
  frames(3);
  UiRenderer& ui = window_->ui();
  const std::span<Scene* const> scenes = app_->scenes().loaded();
  const glm::ivec2 size = window_->drawable_size();
  ASSERT_NE(Shopcontroll::instance, nullptr);
  Node& shop = Shopcontroll::instance->node();
  ScrollView* page = shop.find_descendant("ShopPages")->get<ScrollView>();
  ASSERT_NE(page, nullptr);
  Node* made = nullptr;
  Scene& game_scene = shop.scene();
  Node* hud = game_scene.find("Canvas");
  ASSERT_NE(hud, nullptr);
  ASSERT_NE(hud->get<Canvas>(), nullptr);
  Node& level_text = *hud->find_descendant("LevelText");
  auto fly = [] {
    const glm::vec3 at = Camera::main()->world_to_screen_point(GameControll::instance->columnList.front()->center(), Screen::size());
    Input::main().inject_press(at.x, at.y);
    Input::main().inject_release(at.x, at.y);
  };
  // A red square made outside every canvas: drawn only while it is under one.
  Node* loose = nullptr;
  auto make_square = [&](Node* parent) {
    Node& n = game_scene.create_node("Square", parent);
    n.add<Rect>().set_size_delta({300.f, 300.f});
    n.add<Image>().set_color({1.f, 0.f, 0.f, 1.f});
    return &n;
  };
  // A canvas on a board node: the stand's being shown reaches the canvas.
  Node *stand = nullptr, *raised_square = nullptr;
  struct Case {
    const char* name;
    std::function<void()> change;
    int frames;
    int kept = 0;  // at least this many of the frames keep the last layout
  };
  const Case cases[] = {
      {"the overlay fades in", [] { Tweens::restart_by_id("black"); }, 30},
      {"the overlay fades out", [] { Tweens::play_backwards_by_id("black"); }, 30},
      {"the counter counts", [] { CoinManager::instance->AddCoin(500.f); }, 30},
      {"the shop opens", [] { Shopcontroll::instance->Active(true); }, 60},
      {"the page is dragged", [&] { page->drag_by({0.f, -40.f}); }, 40},
      {"a node is hidden", [&] { shop.find_descendant("ShopTitle")->hide(); }, 3},
      {"it is shown again", [&] { shop.find_descendant("ShopTitle")->show(); }, 3},
      {"a Rect grows", [&] { shop.find_descendant("ShopClose")->get<Rect>()->set_size_delta({200.f, 200.f}); }, 3},
      {"a node moves to the back", [&] { shop.find_descendant("ShopClose")->set_sibling_index(0); }, 3},
      {"a text is set", [&] { shop.find_descendant("Amount")->get<Label>()->set_text("+ 999"); }, 3},
      {"an image is switched off", [&] { shop.find_descendant("BigCoin")->get<Image>()->set_enabled(false); }, 3},
      {"another theme is put in use", [] { Stylecontroller::instance->set_themeuse("themeemoji"); }, 10},
      {"a node is made", [&] {
         made = &shop.scene().create_node("Made", &shop);
         made->add<Rect>().set_size_delta({300.f, 300.f});
         made->add<Image>().set_color({1.f, 0.f, 0.f, 1.f});
       }, 3},
      {"it is destroyed", [&] { made->destroy(); }, 3},
      {"the shop closes", [] { Shopcontroll::instance->Active(false); }, 60},
      {"a ball is lifted", fly, 20, 18},
      {"it drops back", fly, 20, 18},
      {"a label moves while a ball flies", [&] {
         fly();
         level_text.transform().set_local_position(level_text.transform().local_position() + glm::vec3(0.f, 60.f, 0.f));
       }, 20},
      {"a square is made outside the interface", [&] { loose = make_square(nullptr); }, 3, 2},
      {"it moves there", [&] { loose->transform().set_local_position({40.f, 80.f, 0.f}); }, 3, 3},
      {"it is moved into a canvas", [&] { loose->set_parent(hud, false); }, 3},
      {"it moves under the canvas while a ball flies", [&] {
         fly();
         loose->transform().set_local_position({-200.f, -300.f, 0.f});
       }, 20},
      {"it is moved out of the canvas", [&] { loose->set_parent(nullptr, false); }, 3},
      {"it moves outside again", [&] { loose->transform().set_local_scale({2.f, 2.f, 1.f}); }, 3, 3},
      {"it is put on a board node", [&] { loose->set_parent(&game_scene.create_node("Holder"), false); }, 3, 3},
      {"that node becomes a canvas", [&] { loose->parent()->add<Canvas>().set_sort_order(40); }, 3},
      {"the square moves under it", [&] { loose->transform().set_local_position({100.f, 0.f, 0.f}); }, 3},
      {"a square is made in a canvas made on a board node", [&] {
         stand = &game_scene.create_node("Stand");
         Node& raised = game_scene.create_node("Raised", stand);
         raised.add<Canvas>().set_sort_order(50);
         raised_square = make_square(&raised);
         raised_square->get<Image>()->set_sprite("circle");  // a plain sprite is drawn turned
       }, 3},
      {"the board node is hidden", [&] { stand->hide(); }, 3},
      {"it is shown again", [&] { stand->show(); }, 3},
      {"the board node turns", [&] { stand->transform().set_local_rotation(glm::angleAxis(0.5f, glm::vec3(0.f, 0.f, 1.f))); }, 3},
      {"its square is moved out of the canvas", [&] { raised_square->set_parent(nullptr, false); }, 3},
      {"the board node is destroyed", [&] { stand->destroy(); }, 3},
      {"the squares are destroyed", [&] {
         loose->parent()->destroy();
         raised_square->destroy();
       }, 3, 2},
  };
  int kept = 0, laid_out = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    int kept_here = 0;
    for (int i = 0; i < c.frames; ++i) {
      frames(1);
      kept_here += ui.stats().laid_out ? 0 : 1;
      (ui.stats().laid_out ? laid_out : kept) += 1;
      const std::uint64_t as_drawn = ui.prepare(scenes, size);
      ui.forget_layout();
      ASSERT_EQ(as_drawn, ui.prepare(scenes, size)) << "frame " << i;
    }
    EXPECT_GE(kept_here, c.kept);
  }
  // Both paths ran: the tweens lay out every frame, a settled screen keeps its quads.
  EXPECT_GT(kept, 50);
  EXPECT_GT(laid_out, 50);
}

TEST_F(GameWindowTest, PuttingAnotherThemeInUseRedrawsTheBallsAndTubesInItsLook) {
  // Where the balls stand and a point on each tube's glass near its foot.
  std::vector<glm::vec2> ball_points, tube_points;
  std::vector<int> ids;
  for (Column* c : game().columnList) {
    for (Ball* b : c->balls) {
      ball_points.emplace_back(Camera::main()->world_to_screen_point(b->transform().position(), Screen::size()));
      ids.push_back(b->ID);
    }
    tube_points.emplace_back(Camera::main()->world_to_screen_point(c->transform().position() + glm::vec3(0.f, 0.06f, 0.f), Screen::size()));
  }
  ASSERT_FALSE(ids.empty());
  auto sample = [&](const std::vector<glm::vec2>& at) {
    std::vector<glm::u8vec4> out;
    for (glm::vec2 p : at) out.push_back(pixel(p));
    return out;
  };
  auto change = [](glm::u8vec4 a, glm::u8vec4 b) { return distance(a, glm::vec3(b.r, b.g, b.b) / 255.f); };
  const auto classic_balls = sample(ball_points), classic_tubes = sample(tube_points);

  const Theme& smiley = *find_theme("themeemoji");
  Stylecontroller::instance->set_themeuse(std::string(smiley.id));
  frames(2);
  const auto smiley_balls = sample(ball_points), smiley_tubes = sample(tube_points);
  const Theme& classic = *find_theme(kDefaultThemeId);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const auto id = static_cast<std::size_t>(ids[i] - 1);
    const float own = distance(smiley_balls[i], glm::vec3(smiley.balls[id]));
    EXPECT_LT(own, 75.f) << "ball " << i << " shows its colour in the new theme";
    EXPECT_LT(own, distance(smiley_balls[i], glm::vec3(classic.balls[id])) + 1.f) << "ball " << i;
  }
  for (std::size_t i = 0; i < tube_points.size(); ++i)
    EXPECT_GT(change(smiley_tubes[i], classic_tubes[i]), 30.f) << "tube " << i << " changed its glass";

  // And back: the first picture again, nothing left over from the other theme.
  Stylecontroller::instance->set_themeuse(std::string(kDefaultThemeId));
  frames(2);
  const auto again_balls = sample(ball_points), again_tubes = sample(tube_points);
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_LT(change(again_balls[i], classic_balls[i]), 6.f) << "ball " << i;
  for (std::size_t i = 0; i < tube_points.size(); ++i) EXPECT_LT(change(again_tubes[i], classic_tubes[i]), 6.f) << "tube " << i;
}

TEST_F(GameWindowTest, ResizingRefitsTheCameraAndTheCanvas) {
  SDL_SetWindowSize(window_->window().sdl(), 600, 800);
  for (int i = 0; i < 100 && window_->drawable_size() != glm::ivec2(600, 800); ++i) SDL_Delay(10);
  // The restart button shows from level 3 on (the tutorial hides it on levels 1 and 2).
  Preferences::main().set_int("jsud", 3);
  game().Runlevel();
  frames(2);
  ASSERT_EQ(window_->drawable_size(), glm::ivec2(600, 800));
  EXPECT_EQ(Screen::size(), glm::ivec2(600, 800));
  Selectable* reset = UiRouter::main().find_shown<Selectable>("ResetBTN");
  ASSERT_NE(reset, nullptr);
  ScreenRect r = Rect::screen_rect_of(reset->node());
  EXPECT_LE(r.max.x, 600.f);
  EXPECT_LE(r.max.y, 800.f);
  glm::u8vec4 body = pixel({r.min.x + r.size().x * 0.12f, r.center().y});
  EXPECT_GT(body.b, body.r + 60) << "the blue restart button is drawn where it now stands";
  SDL_SetWindowSize(window_->window().sdl(), kWindow.x, kWindow.y);
  for (int i = 0; i < 100 && window_->drawable_size() != kWindow; ++i) SDL_Delay(10);
  frames(1);
}

// The lowest edge of the top bar and the top edge of the banner, in screen pixels.
glm::vec2 interface_band() {
  glm::vec2 band{0.f, static_cast<float>(Screen::size().y)};
  UiRouter::main().for_each_shown<Graphic>([&band](Graphic& g) {
    const std::string& name = g.node().name();
    if (name == "ReturnBTN" || name == "ResetBTN" || name == "LevelText")
      band.x = std::max(band.x, Rect::screen_rect_of(g.node()).max.y);
    if (name == "HouseBanner") band.y = std::min(band.y, Rect::screen_rect_of(g.node()).min.y);
  });
  return band;
}

TEST_F(GameWindowTest, TheWholeBoardShowsBetweenTheBarsAtEveryScreenShape) {
  // The largest board there is: fourteen tubes in two rows, from the shipped levels.
  ASSERT_NO_FATAL_FAILURE(start_largest_board());
  // The banner comes once the house adverts have loaded it.
  for (int i = 0; i < 600 && interface_band().y >= static_cast<float>(kWindow.y); ++i) frames(1);
  ASSERT_EQ(game().columnList.size(), 14u);
  struct Shape {
    glm::ivec2 size;
    const char* name;
  };
  const Shape shapes[] = {{{1280, 720}, "16:9 landscape"}, {{960, 720}, "4:3"}, {{800, 800}, "1:1"},
                          {{420, 980}, "9:21"}, {{540, 960}, "9:16"}};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.name);
    SDL_SetWindowSize(window_->window().sdl(), shape.size.x, shape.size.y);
    for (int i = 0; i < 100 && window_->drawable_size() != shape.size; ++i) SDL_Delay(10);
    frames(2);
    ASSERT_EQ(Screen::size(), shape.size);
    const glm::vec2 band = interface_band();
    ASSERT_GT(band.x, 0.f) << "the top bar is shown";
    ASSERT_LT(band.y, static_cast<float>(shape.size.y)) << "the banner is shown";
    for (Column* tube : game().columnList) {
      const Transform& t = tube->transform();
      glm::vec3 bottom = Camera::main()->world_to_screen_point(t.position(), Screen::size());
      glm::vec3 top = Camera::main()->world_to_screen_point(tube->Spaw->position(), Screen::size());
      for (glm::vec3 p : {bottom, top}) {
        EXPECT_GT(p.x, 0.f) << "tube " << tube->ID;
        EXPECT_LT(p.x, static_cast<float>(shape.size.x)) << "tube " << tube->ID;
        EXPECT_GT(p.y, band.x) << "tube " << tube->ID << " under the top bar";
        EXPECT_LT(p.y, band.y) << "tube " << tube->ID << " under the banner";
      }
    }
    if (shape.size == kWindow) {
      EXPECT_FLOAT_EQ(Camera::main()->field_of_view(), 45.f) << "portrait keeps its view";
    }
  }
  // Drawn, too: a ball of the top row's first tube shows its colour where it stands.
  Ball* ball = game().columnList.front()->balls.back();
  EXPECT_LT(distance(pixel_of(ball->transform()), colour_of(*ball)), 75.f);
}

// Whether anything drawn on `node` or under it covers `area`.
bool draws_over(Node& node, const ScreenRect& area) {
  if (!node.active_in_hierarchy()) return false;
  if (Graphic* g = node.get<Graphic>()) {
    const ScreenRect r = g->screen_rect();
    if (r.min.x < area.max.x && area.min.x < r.max.x && r.min.y < area.max.y && area.min.y < r.max.y) return true;
  }
  for (std::size_t i = 0; i < node.child_count(); ++i)
    if (draws_over(node.child(i), area)) return true;
  return false;
}

TEST_F(GameWindowTest, NoPanelCardSharesThePlaceOfTheGoldCounterAtAnyShape) {
  // The gold counter is drawn above every panel (coins fly to it), so a card's ribbon or badge
  // under it would be cut. A real tenth level brings the rating card with it.
  ASSERT_NO_FATAL_FAILURE(restart_game(shipped_levels(), at_level(10)));
  frames(40);
  Scene& scene = *app_->scenes().active();
  struct Card {
    const char* opener;  // null: already open
    const char* card;
    const char* close;
  };
  const Card cards[] = {{nullptr, "RateTable", "LateBTN"},
                        {"OpenPause", "Pausetable", "PauseClose"},
                        {"AddcolumnBTN", "Moretubetab", "CloseMoretube"},
                        {"OpenRemoveBallTable", "Removeballtable", "CloseRemoveBall"},
                        {"DailyBTN", "DailyCard", "DailyClose"}};
  for (glm::ivec2 size : {kWindow, glm::ivec2(1280, 720), glm::ivec2(420, 980)}) {
    SCOPED_TRACE(size.x);
    SDL_SetWindowSize(window_->window().sdl(), size.x, size.y);
    for (int i = 0; i < 100 && window_->drawable_size() != size; ++i) SDL_Delay(10);
    frames(2);
    if (size != kWindow) GameControll::instance->Runlevel();  // the tenth level asks again
    for (const Card& c : cards) {
      SCOPED_TRACE(c.card);
      if (c.opener) {
        ASSERT_EQ(UiRouter::main().click(c.opener), UiCommand::kDone);
      }
      frames(40);
      Node* card = scene.find(c.card);
      ASSERT_TRUE(card && card->active_in_hierarchy());
      EXPECT_FALSE(draws_over(*card, Rect::screen_rect_of(*scene.find("CoinManager"))));
      ASSERT_EQ(UiRouter::main().click(c.close), UiCommand::kDone);
      frames(40);
    }
  }
  SDL_SetWindowSize(window_->window().sdl(), kWindow.x, kWindow.y);
  for (int i = 0; i < 100 && window_->drawable_size() != kWindow; ++i) SDL_Delay(10);
  frames(2);
  window_->present();
}

TEST_F(GameWindowTest, F11TurnsFullscreenOnAndOff) {
  auto press_f11 = [this] {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = SDLK_F11;
    e.key.keysym.scancode = SDL_SCANCODE_F11;
    e.key.windowID = SDL_GetWindowID(window_->window().sdl());
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    frames(2);
  };
  ASSERT_FALSE(window_->window().fullscreen());
  press_f11();
  EXPECT_TRUE(window_->window().fullscreen());
  press_f11();
  EXPECT_FALSE(window_->window().fullscreen());
  SDL_SetWindowSize(window_->window().sdl(), kWindow.x, kWindow.y);
  for (int i = 0; i < 100 && window_->drawable_size() != kWindow; ++i) SDL_Delay(10);
  frames(2);
  window_->present();  // the display's buffers take the size back at a swap
}

// The daily tests' start: the stored level 5, with 26 December 2026 for today.
GameOptions daily_start() {
  GameOptions options = at_level(5);
  options.date = CalendarDate{2026, 12, 26};
  return options;
}

TEST_F(GameWindowTest, TheDailyCalendarDrawsTheSolvedDaysTodayAndTheStreakAtEveryShape) {
  ASSERT_NO_FATAL_FAILURE(restart_at(daily_start()));
  // A streak of four to the day before, after a gap: the 1st, then the 22nd to the 25th.
  for (int day : {1, 22, 23, 24, 25}) ASSERT_TRUE(DailyRecord::record_win({2026, 12, day}));
  Scene& scene = *app_->scenes().active();
  const auto overlaps = [](const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  };
  const int first = weekday({2026, 12, 1});  // the cell of the 1st
  const auto cell = [&](int day) { return Rect::screen_rect_of(*scene.find("DailyCell" + std::to_string(first + day))); };
  const glm::vec3 solved{0.3f, 0.78f, 0.45f}, today{1.f, 0.72f, 0.25f}, open_day{0.88f, 0.9f, 0.96f};
  for (glm::ivec2 size : {kWindow, glm::ivec2(1280, 720), glm::ivec2(540, 1170), glm::ivec2(400, 900), glm::ivec2(360, 640)}) {
    SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
    SDL_SetWindowSize(window_->window().sdl(), size.x, size.y);
    for (int i = 0; i < 100 && window_->drawable_size() != size; ++i) SDL_Delay(10);
    frames(2);
    window_->present();
    frames(2);
    // The button keeps clear of its neighbours in the top bar's second row.
    const ScreenRect button = Rect::screen_rect_of(*scene.find("DailyBTN"));
    EXPECT_GE(button.min.x, 0.f);
    EXPECT_LE(button.max.x, static_cast<float>(size.x));
    for (const char* name : {"CoinManager", "ShopBTN", "OpenPause", "ResetBTN", "ReturnBTN"})
      EXPECT_FALSE(overlaps(button, Rect::screen_rect_of(*scene.find(name)))) << name;
    EXPECT_EQ(scene.find("DailyBTN")->find_in_children<Label>()->text(), "26");

    ASSERT_EQ(UiRouter::main().click("DailyBTN"), UiCommand::kDone);
    frames(3);
    ASSERT_TRUE(scene.find("DailyPanel")->active_in_hierarchy());
    EXPECT_FALSE(game()._playing) << "the panel blocks the board";
    const ScreenRect card = Rect::screen_rect_of(*scene.find("DailyCard"));
    EXPECT_GE(card.min.x, 0.f);
    EXPECT_LE(card.max.x, static_cast<float>(size.x));
    EXPECT_GE(card.min.y, 0.f);
    EXPECT_LE(card.max.y, static_cast<float>(size.y));
    // Left of each day's number, inside its disc.
    const auto disc = [&](int day) {
      const ScreenRect r = cell(day);
      return pixel({r.min.x + r.size().x * 0.2f, r.center().y});
    };
    for (int day : {1, 22, 25}) EXPECT_LT(distance(disc(day), solved), 40.f) << day;
    EXPECT_LT(distance(disc(26), today), 40.f);
    for (int day : {2, 21, 27, 31}) EXPECT_LT(distance(disc(day), open_day), 40.f) << day;
    // No day before the 1st or past the 31st.
    for (int i = 1; i <= DailyPanel::kCells; ++i) {
      const int day = i - first;
      EXPECT_EQ(scene.find("DailyCell" + std::to_string(i))->active_in_hierarchy(), day >= 1 && day <= 31) << i;
    }
    EXPECT_EQ(DailyPanel::instance->StreakText->text(), "Streak 4 days");
    EXPECT_EQ(DailyPanel::instance->BestText->text(), "Best 4 days");
    EXPECT_EQ(DailyPanel::instance->MonthText->text(), "December 2026");
    shoot("daily_" + std::to_string(size.x) + "x" + std::to_string(size.y));
    ASSERT_EQ(UiRouter::main().click("DailyClose"), UiCommand::kDone);
    frames(2);
    EXPECT_FALSE(scene.find("DailyPanel")->active_in_hierarchy());
    EXPECT_TRUE(game()._playing);
  }
  SDL_SetWindowSize(window_->window().sdl(), kWindow.x, kWindow.y);
  for (int i = 0; i < 100 && window_->drawable_size() != kWindow; ++i) SDL_Delay(10);
  frames(2);
  window_->present();
}

TEST_F(GameWindowTest, ADailyWinByMouseOpensTheCalendarWithTheDayTickedAndGoesBackToTheLevel) {
  ASSERT_NO_FATAL_FAILURE(restart_at(daily_start()));
  for (int day : {24, 25}) ASSERT_TRUE(DailyRecord::record_win({2026, 12, day}));
  Scene& scene = *app_->scenes().active();
  const auto label = [&](const char* name) { return scene.find(name)->get<Label>()->text(); };
  const std::vector<int32_t> level_board = [&] {
    std::vector<int32_t> out;
    for (Column* t : game().columnList) out.push_back(static_cast<int32_t>(t->balls.size()) * 100 + t->ID);
    return out;
  }();
  ASSERT_EQ(UiRouter::main().click("DailyBTN"), UiCommand::kDone);
  const DailyPuzzle* puzzle = nullptr;
  for (int i = 0; i < 600 && !(puzzle = DailyPanel::instance->puzzle()); ++i) frames(1);
  ASSERT_NE(puzzle, nullptr);
  const std::vector<Move> solution = puzzle->solution;
  frames(1);
  ASSERT_EQ(UiRouter::main().click("DailyPlay"), UiCommand::kDone);
  frames(30);
  EXPECT_EQ(label("LevelText"), "Daily");
  ASSERT_TRUE(game().playing_daily());
  shoot("daily_board_540x960");
  const auto tap = [&](int32_t id) {
    Column* tube = game().column(id);
    ASSERT_NE(tube, nullptr) << id;
    const glm::vec2 at(Camera::main()->world_to_screen_point(tube->center(), Screen::size()));
    push_mouse(SDL_MOUSEBUTTONDOWN, at);
    frames(1);
    push_mouse(SDL_MOUSEBUTTONUP, at);
    frames(2);
  };
  for (const Move& m : solution) {
    ASSERT_NO_FATAL_FAILURE(tap(m.from_id));
    ASSERT_NO_FATAL_FAILURE(tap(m.to_id));
    frames(25);
  }
  frames(30);
  ASSERT_TRUE(scene.find("DailyPanel")->active_in_hierarchy()) << "the win opens the calendar";
  EXPECT_EQ(DailyPanel::instance->StreakText->text(), "Streak 3 days");
  EXPECT_EQ(DailyPanel::instance->StatusText->text(), "Solved! +250 gold");
  EXPECT_FLOAT_EQ(CoinManager::Coin(), static_cast<float>(kDailyGold));
  const ScreenRect today = Rect::screen_rect_of(*scene.find("DailyCell" + std::to_string(weekday({2026, 12, 1}) + 26)));
  EXPECT_LT(distance(pixel({today.min.x + today.size().x * 0.2f, today.center().y}), {0.3f, 0.78f, 0.45f}), 40.f);
  shoot("daily_won_540x960");
  ASSERT_EQ(UiRouter::main().click("DailyPlay"), UiCommand::kDone);
  frames(30);
  EXPECT_FALSE(game().playing_daily());
  EXPECT_EQ(label("LevelText"), "Level 5");
  std::vector<int32_t> back;
  for (Column* t : game().columnList) back.push_back(static_cast<int32_t>(t->balls.size()) * 100 + t->ID);
  EXPECT_EQ(back, level_board);
  EXPECT_TRUE(game()._playing);
}

TEST_F(GameWindowTest, TheDeadEndWarningIsDrawnClearOfTheBoardAndTheGoldCounter) {
  // A hand-made board with no way out from its first move.
  AppOptions o = window_options(data_);
  o.assets_dir = std::string(GT_SOURCE_DIR) + "/tests/board/hint_levels";
  ASSERT_NO_FATAL_FAILURE(restart_game(o, at_level(4)));
  for (int i = 0; i < 300 && !(HintControll::instance && HintControll::instance->dead_end_shown()); ++i) frames(1);
  ASSERT_TRUE(HintControll::instance->dead_end_shown());
  auto overlaps = [](const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  };
  Scene& scene = *app_->scenes().active();
  for (glm::ivec2 size : {kWindow, glm::ivec2(1280, 720)}) {
    SCOPED_TRACE(size.x);
    SDL_SetWindowSize(window_->window().sdl(), size.x, size.y);
    for (int i = 0; i < 100 && window_->drawable_size() != size; ++i) SDL_Delay(10);
    frames(2);
    window_->present();  // the display's buffers take the new size at a swap
    frames(30);
    const ScreenRect strip = Rect::screen_rect_of(HintControll::instance->DeadEndText->node().parent()->get<Rect>()->node());
    for (const char* name : {"CoinManager", "ReturnBTN", "ResetBTN", "OpenPause", "ShopBTN"})
      EXPECT_FALSE(overlaps(strip, Rect::screen_rect_of(*scene.find(name)))) << name;
    for (Column* tube : game().columnList) {
      const Bounds b = tube_bounds(*tube, false);
      glm::vec2 lo(1e9f), hi(-1e9f);
      for (int i = 0; i < 8; ++i) {
        glm::vec3 c{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
        glm::vec2 p(Camera::main()->world_to_screen_point(c, Screen::size()));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      EXPECT_FALSE(overlaps(strip, ScreenRect{lo, hi})) << "tube " << tube->ID;
    }
    // The strip's dark red shows left of its text.
    EXPECT_LT(distance(pixel({strip.min.x + 6.f, strip.center().y}), {0.5f, 0.11f, 0.14f}), 70.f);
    if (const char* dir = std::getenv("GT_SHOTS"))
      save_screenshot(std::string(dir) + "/dead_end_" + std::to_string(size.x) + ".png", window_->drawable_size());
  }
  SDL_SetWindowSize(window_->window().sdl(), kWindow.x, kWindow.y);
  for (int i = 0; i < 100 && window_->drawable_size() != kWindow; ++i) SDL_Delay(10);
  frames(2);
  window_->present();
}

TEST_F(GameWindowTest, WithSymbolsOnTwelveColoursStayApartInGreyInEveryTheme) {
  // Twelve colours on the largest board, at the phone size.
  ASSERT_NO_FATAL_FAILURE(start_largest_board());
  ASSERT_NE(BallSymbols::instance, nullptr);
  BallSymbols::instance->set_enabled(true);
  ASSERT_EQ(window_->drawable_size(), kWindow);

  for (const Theme& theme : themes()) {
    SCOPED_TRACE(std::string(theme.id));
    Stylecontroller::instance->set_themeuse(std::string(theme.id));
    frames(3);
    // One ball of each colour: the mask of its symbol's ink in a grey copy of the screen.
    struct Seen {
      int colour;
      std::vector<bool> mask;
      int ink = 0;
    };
    std::vector<Seen> seen;
    for (Column* c : game().columnList)
      for (Ball* b : c->balls) {
        bool known = false;
        for (const Seen& s : seen) known = known || s.colour == b->ID;
        if (known) continue;
        const glm::vec3 centre = Camera::main()->world_to_screen_point(b->transform().position(), Screen::size());
        const glm::vec3 edge =
            Camera::main()->world_to_screen_point(b->transform().position() + glm::vec3(0.125f, 0.f, 0.f), Screen::size());
        const float r = edge.x - centre.x;
        ASSERT_GE(r, 8.f) << "a ball is big enough to read";
        const glm::vec4 ink = BallSymbols::ink_for(b->node().get<MeshRenderer>()->material()->color())->color();
        const float ink_grey = (0.299f * ink.r + 0.587f * ink.g + 0.114f * ink.b) * 255.f;
        // The symbol's own reach (its shapes span about one unit of its scale each way), so a
        // flat sweet's grid does not take in the light glass above and below it.
        const BallSymbol* mark = b->node().get<BallSymbol>();
        ASSERT_TRUE(mark && mark->symbol);
        const float reach = r / 0.125f * mark->symbol->transform().local_scale().x;
        Seen s{b->ID, {}, 0};
        // The same grid over every symbol, whatever its size on the screen.
        constexpr int kGrid = 20;
        for (int gy = 0; gy < kGrid; ++gy)
          for (int gx = 0; gx < kGrid; ++gx) {
            const glm::vec2 at = glm::vec2(gx, gy) + 0.5f;
            const glm::vec2 offset = (at / static_cast<float>(kGrid) * 2.f - 1.f) * reach;
            glm::u8vec4 p = pixel({centre.x + offset.x, centre.y + offset.y});
            const float grey = 0.299f * p.r + 0.587f * p.g + 0.114f * p.b;
            const bool on = std::abs(grey - ink_grey) < 40.f;
            s.mask.push_back(on);
            s.ink += on;
          }
        seen.push_back(std::move(s));
      }
    ASSERT_EQ(seen.size(), 12u);
    for (const Seen& s : seen)
      EXPECT_GT(s.ink, 12) << "colour " << s.colour << " shows its symbol";
    for (std::size_t i = 0; i < seen.size(); ++i)
      for (std::size_t j = i + 1; j < seen.size(); ++j) {
        int both = 0, either = 0;
        for (std::size_t k = 0; k < seen[i].mask.size(); ++k) {
          both += seen[i].mask[k] && seen[j].mask[k];
          either += seen[i].mask[k] || seen[j].mask[k];
        }
        EXPECT_LT(static_cast<float>(both), 0.75f * static_cast<float>(either))
            << "colours " << seen[i].colour << " and " << seen[j].colour << " look alike in grey";
      }
  }

  // Off again, and the switch is stored.
  BallSymbols::instance->set_enabled(false);
  frames(2);
  EXPECT_EQ(Preferences::main().get_int("Symbols", -1), 0);
}

TEST_F(GameWindowTest, FullScreenAdvertTakesThePointerAwayFromTheBoard) {
  HouseAdService* ads = window_->ads();
  ASSERT_NE(ads, nullptr);
  for (int i = 0; i < 200 && !ads->is_interstitial_ready(); ++i) frames(1);
  ASSERT_TRUE(ads->is_interstitial_ready());
  bool closed = false;
  ASSERT_TRUE(ads->show_interstitial([&closed] { closed = true; }));
  frames(1);
  Column* tube = game().columnList[0];
  glm::vec2 at(Camera::main()->world_to_screen_point(tube->center(), Screen::size()));
  push_mouse(SDL_MOUSEBUTTONDOWN, at);
  frames(1);
  push_mouse(SDL_MOUSEBUTTONUP, at);
  frames(5);
  EXPECT_EQ(game().Ballchoise, nullptr) << "the tap under the advert reached the board";
  // The advert covers the board.
  EXPECT_LT(distance(pixel_of(tube->balls.back()->transform()), {0.04f, 0.06f, 0.16f}), 40.f);
  frames(60 * 5 + 5);
  ScreenRect close = Rect::screen_rect_of(ads->close_button()->node());
  push_mouse(SDL_MOUSEBUTTONDOWN, close.center());
  frames(1);
  push_mouse(SDL_MOUSEBUTTONUP, close.center());
  frames(2);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(ads->on_screen().has_value());
}

TEST_F(GameWindowTest, TheGoldCounterAndTheVictoryPanelAreDrawn) {
  auto centre_of = [](const char* name) {
    Graphic* g = UiRouter::main().find_shown<Graphic>(name);
    return g ? Rect::screen_rect_of(g->node()).center() : glm::vec2(-1.f);
  };
  // The counter: a gold coin and gold digits on the game screen.
  glm::u8vec4 coin = pixel(centre_of("CoinIcon"));
  EXPECT_GT(coin.r, 200);
  EXPECT_GT(coin.g, 150);
  EXPECT_LT(coin.b, 140);
  ScreenRect digits = Rect::screen_rect_of(UiRouter::main().find_shown<Label>("CoinText")->node());
  int gold = 0;
  for (int y = static_cast<int>(digits.min.y); y < static_cast<int>(digits.max.y); ++y)
    for (int x = static_cast<int>(digits.min.x); x < static_cast<int>(digits.max.x); ++x) {
      glm::u8vec4 p = pixel({static_cast<float>(x), static_cast<float>(y)});
      if (p.r > 200 && p.g > 150 && p.b < 120) ++gold;
    }
  EXPECT_GT(gold, 30) << "the balance is written in gold";

  const glm::vec2 corner{30.f, static_cast<float>(kWindow.y) * 0.75f};
  const glm::vec2 middle{static_cast<float>(kWindow.x) * 0.5f, static_cast<float>(kWindow.y) * 0.5f};
  const glm::u8vec4 corner_before = pixel(corner), middle_before = pixel(middle);
  Victorypanel::instance->Active(true);
  frames(60 * 4 + 15);
  const glm::u8vec4 corner_after = pixel(corner);
  EXPECT_LT(corner_after.r + corner_after.g + corner_after.b,
            (corner_before.r + corner_before.g + corner_before.b) / 2) << "the overlay dims the board";
  EXPECT_GT(distance(pixel(middle), glm::vec3(middle_before) / 255.f), 60.f) << "the card stands there";
  glm::u8vec4 claim = pixel(centre_of("ClaimpThemeOrGold") + glm::vec2(0.f, 30.f));
  EXPECT_GT(claim.g, claim.r + 60) << "the green claim button";
  glm::u8vec4 next = pixel(centre_of("NextLevelBTN") + glm::vec2(0.f, 25.f));
  EXPECT_GT(next.b, next.r + 80) << "the blue next-level button";
  EXPECT_GT(pixel(centre_of("CoinIcon")).r, 200) << "the counter stays above the overlay";
}

// The interface alone, drawn by `ui` over black into the window, read back.
std::vector<std::uint8_t> interface_alone(UiRenderer& ui, std::span<Scene* const> scenes, glm::ivec2 size) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glClearColor(0.f, 0.f, 0.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ui.prepare(scenes, size);
  ui.draw_prepared();
  std::vector<std::uint8_t> rgba;
  read_framebuffer(size, rgba);
  return rgba;
}

// The shop's pictures are not painted before the first frame: a renderer paints them on a
// worker once it has drawn, and a frame that shows one before then waits for them.
TEST_F(GameWindowTest, TheShopsPicturesArePaintedAfterTheFirstFrameOrWhenAFrameShowsOne) {
  const std::string picture = theme_picture_id(themes().front().id, false);
  const glm::ivec2 size = window_->drawable_size();
  std::span<Scene* const> scenes = app_->scenes().loaded();

  // With the stroke font: the window's renderer holds the one TrueType font of the process.
  const std::string stroke_font;
  UiRenderer later;
  ASSERT_TRUE(later.init(nullptr, &stroke_font, std::make_unique<SpriteAtlas>(game_icons())));
  later.add_sprites_later(theme_pictures());
  EXPECT_TRUE(later.sprites_pending());
  EXPECT_EQ(later.atlas().find(picture), nullptr) << "nothing painted at start-up";
  later.prepare(scenes, size);
  later.draw_prepared();
  // The worker's pace is the machine's (a sanitizer build on a busy one is slow).
  for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
       later.sprites_pending() && std::chrono::steady_clock::now() < until;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    later.prepare(scenes, size);
  }
  EXPECT_FALSE(later.sprites_pending());
  EXPECT_NE(later.atlas().find(picture), nullptr);

  ASSERT_NE(Shopcontroll::instance, nullptr);
  Shopcontroll::instance->Active(true);
  frames(60);
  ASSERT_FALSE(Shopcontroll::instance->Theme.empty());
  UiRenderer at_once;
  ASSERT_TRUE(at_once.init(nullptr, &stroke_font, std::make_unique<SpriteAtlas>(game_icons())));
  at_once.add_sprites_later(theme_pictures());
  Log::capture().take();
  at_once.prepare(scenes, size);
  EXPECT_FALSE(at_once.sprites_pending()) << "the open shop's first frame waited for its pictures";
  EXPECT_NE(at_once.atlas().find(picture), nullptr);
  for (const LogEntry& e : Log::capture().take()) EXPECT_EQ(e.text.find("no sprite"), std::string::npos) << e.text;

  // Once grown, the atlas's pixels live in its texture only; growing it again paints it anew,
  // every sprite in its old place: the open shop is drawn the same to the pixel.
  EXPECT_TRUE(at_once.atlas().image().rgba.empty()) << "the grown atlas keeps no copy of its pixels";
  auto shop_picture = [&] { return interface_alone(at_once, scenes, size); };
  const std::vector<std::uint8_t> before = shop_picture();
  const glm::vec2 place = at_once.atlas().find(picture)->uv_min * glm::vec2(at_once.atlas().image().size);
  const SpritePainting dot{"test-dot", [](raster::Image& cell) {
                             for (int y = 40; y < 80; ++y)
                               for (int x = 40; x < 80; ++x) cell.blend(x, y, {1.f, 0.f, 0.f, 1.f}, 1.f);
                           }};
  at_once.add_sprites(std::span(&dot, 1));
  ASSERT_NE(at_once.atlas().find("test-dot"), nullptr);
  ASSERT_NE(at_once.atlas().find(picture), nullptr);
  EXPECT_EQ(at_once.atlas().find(picture)->uv_min * glm::vec2(at_once.atlas().image().size), place);
  const std::vector<std::uint8_t> after = shop_picture();
  ASSERT_EQ(after.size(), before.size());
  std::size_t differ = 0;
  for (std::size_t i = 0; i < after.size(); ++i) differ += after[i] != before[i];
  EXPECT_EQ(differ, 0u);
}

// On a screen at half the interface's reference size or less (the test window's), the atlas
// is kept from its half-size level on, but for the shop's pictures, which are drawn about as
// large as they are painted: the open shop looks as it does from the whole atlas, and a
// screen that grows gets the whole atlas back.
TEST_F(GameWindowTest, AHalfSizedScreenDrawsFromTheHalvedAtlasAsFromTheWholeOne) {
  const glm::ivec2 size = window_->drawable_size();
  std::span<Scene* const> scenes = app_->scenes().loaded();
  ASSERT_NE(Shopcontroll::instance, nullptr);
  Shopcontroll::instance->Active(true);
  frames(60);
  const std::string stroke_font;
  // A renderer whose first frame is laid out for `first` (its atlas is uploaded for that
  // screen), with the shop's pictures in.
  auto renderer = [&](glm::ivec2 first) {
    auto ui = std::make_unique<UiRenderer>();
    EXPECT_TRUE(ui->init(nullptr, &stroke_font, std::make_unique<SpriteAtlas>(game_icons())));
    ui->add_sprites_later(theme_pictures());
    ui->prepare(scenes, first);
    EXPECT_FALSE(ui->sprites_pending());
    return ui;
  };
  auto picture = [&](UiRenderer& ui) { return interface_alone(ui, scenes, size); };
  struct Difference {
    std::size_t bytes = 0;
    int most = 0;
  };
  auto difference = [](const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    Difference d;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
      const int by = std::abs(int{a[i]} - int{b[i]});
      d.bytes += by > 0;
      d.most = std::max(d.most, by);
    }
    return d;
  };
  std::unique_ptr<UiRenderer> halved = renderer(size), whole = renderer(size * 2);
  const std::vector<std::uint8_t> from_whole = picture(*whole);
  const Difference at_half = difference(picture(*halved), from_whole);
  // Where a sprite is drawn at half its painted size the two read the same texels, but for
  // the filter's rounding; a blurred picture would be off by a hundred levels.
  EXPECT_LE(at_half.most, 8) << "the shop is drawn from the halved atlas as from the whole one";
  EXPECT_LT(at_half.bytes, from_whole.size() / 50);
  halved->prepare(scenes, size * 2);  // the screen grows past half the reference
  const Difference grown = difference(picture(*halved), from_whole);
  EXPECT_EQ(grown.bytes, 0u) << "a grown screen draws from the whole atlas again, by up to " << grown.most;
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST_F(GameWindowTest, TheTutorialHandStaysClearOfTheButtonsAndLeavesWithTheWin) {
  // The shipped first level, which the tutorial is made for.
  ASSERT_NO_FATAL_FAILURE(restart_game(shipped_levels(), at_level(1)));
  // The banner comes once the house adverts have loaded it.
  for (int i = 0; i < 600 && !UiRouter::main().find_shown<Graphic>("HouseBanner"); ++i) frames(1);
  for (glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(960, 720), glm::ivec2(800, 800), glm::ivec2(420, 980), kWindow}) {
    SCOPED_TRACE(size.x);
    SDL_SetWindowSize(window_->window().sdl(), size.x, size.y);
    for (int i = 0; i < 100 && window_->drawable_size() != size; ++i) SDL_Delay(10);
    frames(1);
    window_->present();  // the GL surface takes the window's new size at a swap
    Preferences::main().set_int("jsud", 1);
    game().Runlevel();
    frames(2);
    ASSERT_EQ(Screen::size(), size);
    Node* hand = TutControll::instance->Handojb;
    ASSERT_NE(hand, nullptr);
    if (size == kWindow) {
      EXPECT_FLOAT_EQ(Camera::main()->field_of_view(), 45.f) << "portrait keeps its view, hand and all";
    }
    const MeshRenderer& model = *hand->find_in_children<MeshRenderer>();
    // A whole bob, down and up again: no button, nor the banner, is ever over the hand.
    for (int f = 0; f < 120; f += 5) {
      frames(5);
      const ScreenRect r = test::projected(model);
      EXPECT_GE(r.min.x, 0.f);
      EXPECT_LE(r.max.x, static_cast<float>(size.x));
      UiRouter::main().for_each_shown<Graphic>([&](Graphic& g) {
        if (g.node().get<Selectable>() || g.node().name() == "HouseBanner") {
          EXPECT_FALSE(overlap(r, Rect::screen_rect_of(g.node()))) << g.node().name() << " at frame " << f;
        }
      });
    }
  }
  shoot("tutorial");
  // Level 1 played to its win: the hand is not left pointing under the victory card.
  const std::array<std::pair<int, int>, 6> moves{{{0, 1}, {0, 1}, {2, 0}, {2, 0}, {1, 2}, {1, 2}}};
  for (auto [from, to] : moves) {
    game().columnList[static_cast<std::size_t>(from)]->Choiseball();
    game().columnList[static_cast<std::size_t>(to)]->Choiseball();
    frames(30);
  }
  ASSERT_FALSE(game()._playing) << "won";
  frames(60 * 4 + 15);
  shoot("tutorial_won");
  const MeshRenderer& last = *TutControll::instance->Handojb->find_in_children<MeshRenderer>();
  EXPECT_FALSE(last.enabled() && last.node().active_in_hierarchy());
  const glm::vec2 at = test::projected(last).center();
  EXPECT_GT(distance(pixel(at), glm::vec3(1.f, 0.83f, 0.68f) * 0.5f), 60.f) << "no skin, even dimmed, where it stood";
}

TEST(GameBinary, ScreenshotRunsFramesAndWritesTheLastOne) {
  test::ScratchDir dir;
  const std::string shot = (dir / "shot.png").string();
  // Mesa leaves untraceable allocations behind when the program unloads it at exit; this case
  // checks the screenshot, the window suite above checks for leaks of ours.
  const std::string cmd = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + std::string(GT_BINARY_DIR) + "/glasstubes --assets " +
                          board_levels() + " --level 2 --scene GamePlay --data-dir " + dir.path().string() +
                          " --screenshot " + shot + " --frames 3 > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  int w = 0, h = 0, n = 0;
  unsigned char* img = stbi_load(shot.c_str(), &w, &h, &n, 3);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(w, kWindow.x);
  EXPECT_EQ(h, kWindow.y);
  stbi_image_free(img);
}

TEST(GameBinary, TheWindowComesBackAtTheSizeItWasLeftAt) {
  test::ScratchDir dir;
  const std::string game = "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + std::string(GT_BINARY_DIR) +
                           "/glasstubes --assets " + board_levels() + " --scene GamePlay --data-dir " +
                           dir.path().string();
  // A player's run, ended as a window close would end it (SDL turns the termination signal into
  // a quit; a background job of a script ignores the interrupt one).
  const std::string play = game + " --window 700x600 > /dev/null 2>&1 & pid=$!; sleep 6; kill -TERM $pid; wait $pid";
  ASSERT_EQ(std::system(play.c_str()), 0);
  // The next run, given no size, opens at the stored one.
  const std::string shot = (dir / "shot.png").string();
  ASSERT_EQ(std::system((game + " --screenshot " + shot + " --frames 2 > /dev/null 2>&1").c_str()), 0);
  int w = 0, h = 0, n = 0;
  unsigned char* img = stbi_load(shot.c_str(), &w, &h, &n, 3);
  ASSERT_NE(img, nullptr);
  EXPECT_EQ(w, 700);
  EXPECT_EQ(h, 600);
  stbi_image_free(img);
}

TEST_F(GameWindowTest, TheAidTablesOpenOverTheBoardAndTheTestToolsNeedTheDevFlag) {
  Scene& scene = *app_->scenes().active();
  EXPECT_EQ(scene.find("DevTools"), nullptr) << "a plain window run has no test tools";
  struct Case {
    const char* opener;
    const char* table;
    const char* close;
    glm::vec3 accent;
  };
  const Case cases[] = {{"AddcolumnBTN", "Moretubetab", "CloseMoretube", {0.6f, 0.45f, 0.98f}},
                        {"OpenRemoveBallTable", "Removeballtable", "CloseRemoveBall", {0.98f, 0.45f, 0.62f}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    ASSERT_EQ(UiRouter::main().click(c.opener), UiCommand::kDone);
    frames(30);
    Node* table = scene.find(c.table);
    ASSERT_TRUE(table && table->active_in_hierarchy());
    const ScreenRect ribbon = table->find_descendant("Ribbon")->get<Graphic>()->screen_rect();
    const glm::vec2 beside_title{ribbon.min.x + ribbon.size().x * 0.035f, ribbon.center().y};
    EXPECT_LT(distance(pixel(beside_title), c.accent), 70.f) << "the table's ribbon is drawn";
    // GT_SHOTS=DIR keeps a picture of each open table for a look.
    if (const char* dir = std::getenv("GT_SHOTS"))
      save_screenshot(std::string(dir) + "/" + c.table + ".png", window_->drawable_size());
    ASSERT_EQ(UiRouter::main().click(c.close), UiCommand::kDone);
    frames(30);
    EXPECT_FALSE(table->active_in_hierarchy());
  }
}

}  // namespace
}  // namespace gt
