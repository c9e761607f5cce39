// A ball in flight drawn over the kept still board, in a real window: while it flies the board
// layer is not drawn again, and every picture equals the same state drawn from nothing, through
// a landing, an undo and a theme put in use mid-flight (a stale still board would keep the ball
// where it stood or the old theme; a ball drawn over the cache without the glass and water in
// front of it again would show in front of its tube).

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/column.h"
#include "board/game_controll.h"
#include "board/return_ball_controll.h"
#include "look/stylecontroller.h"
#include "look/theme.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/gl/gl_renderer.h"
#include "support/window_fixture.h"

namespace gt {
namespace {

class MovingFrame : public test::WindowFixture<MovingFrame> {
 protected:
  static AppOptions options(const test::ScratchDir& data) {
    AppOptions o = test::window_game_options(data, GT_ASSETS_DIR);
    o.window_given = true;  // drawn at the size asked, whatever the display
    return o;
  }
  static void SetUpTestSuite() {
    test::ScratchDir scratch;
    open_window(options(scratch));
  }
  void SetUp() override {
    WindowFixture::SetUp();
    if (IsSkipped()) return;
    // The largest board: fourteen tubes, twelve colours.
    ASSERT_NO_FATAL_FAILURE(start_game(options(data_), at_level(1802), 30));
    // The shop's late pictures grow the atlas when they come in; not between a checked frame
    // and its redraw.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (window_->ui().sprites_pending() && std::chrono::steady_clock::now() < until) frames(1);
    ASSERT_FALSE(window_->ui().sprites_pending());
  }
  void tap(Column* tube) {
    const glm::vec2 at(Camera::main()->world_to_screen_point(tube->center(), Screen::size()));
    push_mouse(SDL_MOUSEBUTTONDOWN, at);
    frames(1);
    push_mouse(SDL_MOUSEBUTTONUP, at);
  }
  /// Bytes that differ between the frame just drawn and the same state drawn from nothing;
  /// `whole_meshes` gets how many meshes the latter drew.
  std::size_t differs_from_whole(int& whole_meshes) {
    const glm::ivec2 size = window_->drawable_size();
    read_framebuffer(size, part_);
    window_->redraw_whole();
    whole_meshes = window_->renderer().stats().meshes_drawn;
    read_framebuffer(size, whole_);
    std::size_t differing = 0;
    for (std::size_t k = 0; k < part_.size(); ++k) differing += part_[k] != whole_[k];
    return differing;
  }
  static GameControll& game() { return *GameControll::instance; }

  test::ScratchDir data_;
  std::vector<std::uint8_t> part_, whole_;
};

TEST_F(MovingFrame, ABallInFlightOverTheStillBoardEqualsTheFrameDrawnFromNothing) {
  Column* from = game().columnList[0];
  Column* empty = nullptr;
  for (Column* c : game().columnList)
    if (c->balls.empty()) empty = c;
  ASSERT_NE(empty, nullptr) << "the largest board has an empty tube";
  ASSERT_FALSE(from->balls.empty());
  const std::size_t from_count = from->balls.size();
  const Theme* other = find_theme("themeemoji");
  ASSERT_NE(other, nullptr);

  struct Case {
    const char* name;
    std::function<void()> start;
    std::function<void()> mid_flight;  // after a few frames of the flight
    std::function<void()> check;       // once it has settled
  };
  const Case cases[] = {
      {"a ball lifted, flown to the empty tube and landed", [&] { tap(from); frames(20); tap(empty); }, {},
       [&] {
         EXPECT_EQ(empty->balls.size(), 1u);
         EXPECT_EQ(from->balls.size(), from_count - 1);
       }},
      {"undo flies it back", [] { ASSERT_NE(ReturnBallControll::instance, nullptr); ReturnBallControll::instance->Return(); },
       {}, [&] { EXPECT_EQ(from->balls.size(), from_count); }},
      {"another theme put in use while a ball flies", [&] { tap(from); frames(20); tap(empty); },
       [&] { Stylecontroller::instance->set_themeuse(std::string(other->id)); },
       [&] { EXPECT_EQ(empty->balls.size(), 1u); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.start();
    // Every other frame is compared: the frame after a whole redraw takes the ball out of the
    // still board again (the board is drawn there), the next one is a flight frame as a player
    // sees it.
    int flying = 0;
    for (int i = 0; i < 60; ++i) {
      if (i == 4 && c.mid_flight) c.mid_flight();
      frames(2);
      const bool moving = window_->renderer().has_movers();
      const bool board_kept = window_->last_board_damage().empty();
      const int drawn = window_->renderer().stats().meshes_drawn;
      int whole_meshes = 0;
      ASSERT_EQ(differs_from_whole(whole_meshes), 0u) << "frame " << 2 * i + 1;
      if (moving && board_kept) {
        ++flying;
        // The ball, what it passes and the glass and water over them: not the whole board.
        EXPECT_LT(drawn * 2, whole_meshes) << "frame " << 2 * i + 1;
      }
    }
    EXPECT_GE(flying, 3) << "frames that drew a flying ball over the kept board";
    c.check();
  }
  Stylecontroller::instance->set_themeuse(std::string(kDefaultThemeId));
}

}  // namespace
}  // namespace gt
