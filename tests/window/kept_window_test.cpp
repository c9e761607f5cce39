// A window whose back buffer keeps its pixels between presents (SDL's offscreen window is an
// EGL pixel buffer) gets only what changed of the picture each frame. Every frame shown must
// still equal the same state drawn from nothing: through a ball in flight, and after the
// caller drew over the window and presented that (the next frame must not trust the buffer).

#include <gtest/gtest.h>

#include <SDL.h>

#include <GLES3/gl3.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/column.h"
#include "board/game_controll.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "support/window_fixture.h"

namespace gt {
namespace {

class KeptWindow : public test::WindowFixture<KeptWindow> {
 protected:
  static AppOptions options(const test::ScratchDir& data) {
    AppOptions o = test::window_game_options(data, GT_ASSETS_DIR);
    o.window_given = true;
    return o;
  }
  static void SetUpTestSuite() {
    // Only when this suite starts the video: a window opened before in this process keeps
    // the driver it has.
    const char* was = SDL_getenv("SDL_VIDEODRIVER");
    const std::string before = was ? was : "";
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
    test::ScratchDir scratch;
    open_window(options(scratch));
    SDL_setenv("SDL_VIDEODRIVER", before.c_str(), 1);
  }
  void SetUp() override {
    WindowFixture::SetUp();
    if (IsSkipped()) return;
    if (window_->window().buffer_age() != 1)
      GTEST_SKIP() << "this window's buffer does not keep its pixels (another video driver in this process)";
    ASSERT_NO_FATAL_FAILURE(start_game(options(data_), at_level(1802), 30));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (window_->ui().sprites_pending() && std::chrono::steady_clock::now() < until) shown_frames(1);
    ASSERT_FALSE(window_->ui().sprites_pending());
    shown_frames(2);
  }
  void shown_frames(int n) {
    for (int i = 0; i < n; ++i) {
      window_->pump_events();
      window_->frame(App::kFixedStep);
      window_->present();
    }
  }
  void tap(Column* tube) {
    const glm::vec2 at(Camera::main()->world_to_screen_point(tube->center(), Screen::size()));
    push_mouse(SDL_MOUSEBUTTONDOWN, at);
    shown_frames(1);
    push_mouse(SDL_MOUSEBUTTONUP, at);
  }
  /// Bytes of the window (as last presented) that differ from the same state drawn from
  /// nothing. The whole redraw is presented too, so the next frame again follows a shown one.
  std::size_t differs_from_whole() {
    const glm::ivec2 size = window_->drawable_size();
    read_framebuffer(size, shown_);
    window_->redraw_whole();
    read_framebuffer(size, whole_);
    window_->present();
    std::size_t differing = 0;
    for (std::size_t k = 0; k < shown_.size(); ++k) differing += shown_[k] != whole_[k];
    return differing;
  }

  test::ScratchDir data_;
  std::vector<std::uint8_t> shown_, whole_;
};

TEST_F(KeptWindow, EveryFrameShownEqualsTheFrameDrawnFromNothing) {
  GameControll& game = *GameControll::instance;
  Column* from = game.columnList[0];
  ASSERT_FALSE(from->balls.empty());
  struct Case {
    const char* name;
    std::function<void()> before_each;  // before each checked frame
    bool partial;                       // the checked frames copy only what changed
  };
  const Case cases[] = {
      {"a ball lifted and dropped back, frame after frame", [] {}, true},
      {"the caller cleared the window and presented it",
       [this] {
         glBindFramebuffer(GL_FRAMEBUFFER, 0);
         glClearColor(1.f, 0.f, 1.f, 1.f);
         glClear(GL_COLOR_BUFFER_BIT);
         window_->present();
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int partial = 0;  // frames that copied some of the picture, not all
    for (int i = 0; i < 40; ++i) {
      if (i % 8 == 0) tap(from);  // up, then down again
      shown_frames(1);
      c.before_each();
      shown_frames(1);
      const DamageRegion shown = window_->last_shown();
      ASSERT_EQ(differs_from_whole(), 0u) << "frame " << i;
      if (!shown.whole() && !shown.empty()) ++partial;
      if (!c.partial) {
        EXPECT_TRUE(shown.whole()) << "frame " << i;
      }
    }
    if (c.partial) {
      EXPECT_GE(partial, 10) << "frames that copied only a moving ball's part";
    }
  }
}

}  // namespace
}  // namespace gt
