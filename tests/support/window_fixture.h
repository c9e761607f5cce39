#pragma once
// Tests that read back what the game draws in a real window: one window for a whole suite
// (Mesa stays loaded for the leak checker) and a fresh game in it for each test.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "levels/level_library.h"
#include "look/game_icons.h"
#include "platform/app/app.h"
#include "platform/app/window/game_window.h"
#include "platform/app/window/window.h"
#include "platform/render/gl/gl_readback.h"
#include "platform/ui/draw/ui_renderer.h"
#include "scenes/game_options.h"
#include "scenes/game_setup.h"
#include "support/scratch_dir.h"

namespace gt::test {

inline constexpr glm::ivec2 kTestWindow{540, 960};

/// A game in the test window on the levels under `assets`, its progress stored in `data`.
inline AppOptions window_game_options(const ScratchDir& data, std::string assets, const char* scene = "GamePlay",
                                      glm::ivec2 size = kTestWindow) {
  AppOptions o;
  o.window = size;
  o.data_dir = data.path().string();
  o.assets_dir = std::move(assets);
  o.scene = scene;
  o.seed = 7;
  return o;
}

/// The base of a window suite; `Suite` (the suite itself) gives each suite a window of its own.
template <class Suite>
class WindowFixture : public ::testing::Test {
 protected:
  /// From the suite's SetUpTestSuite: the window every test of the suite draws in.
  static void open_window(const AppOptions& options) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    window_ = GameWindow::open(options, game_icons(), &error_).release();
  }
  void SetUp() override {
    if (!window_) GTEST_SKIP() << "no display: " << error_;
  }
  void TearDown() override { stop_game(); }

  /// A fresh game in the window, drawn for `settle` frames.
  void start_game(const AppOptions& options, const GameOptions& game, int settle) {
    app_ = std::make_unique<App>(options, make_game_setup(game));
    window_->attach(*app_);
    ASSERT_TRUE(app_->start());
    frames(settle);
  }
  /// The game in the window swapped for a fresh one at once (its workers may still run).
  void restart_game(const AppOptions& options, const GameOptions& game, int settle = 0) {
    window_->detach();
    app_.reset();
    start_game(options, game, settle);
  }
  /// Ends the game. The shop's pictures are painted and the shipped levels read on worker
  /// threads; a test that ends first leaves them starting and stopping under the sanitizer's
  /// leak check, whose stop of threads then crashes now and then.
  void stop_game() {
    if (!window_ || !app_) return;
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
  glm::u8vec4 pixel(glm::vec2 at) const { return read_pixel(glm::ivec2(at), window_->drawable_size().y); }
  /// With GT_SHOT_DIR set, the frame is also written there as a PNG (to look at by eye).
  void shoot(const std::string& name) const {
    if (const char* dir = std::getenv("GT_SHOT_DIR")) window_->save_screenshot(std::string(dir) + "/" + name + ".png");
  }
  Uint32 window_id() const { return SDL_GetWindowID(window_->window().sdl()); }
  /// A left mouse button press, release or (held) move at `at`, in window pixels.
  void push_mouse(Uint32 type, glm::vec2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = static_cast<int>(at.x);
      e.motion.y = static_cast<int>(at.y);
      e.motion.state = SDL_BUTTON_LMASK;
      e.motion.windowID = window_id();
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.x = static_cast<int>(at.x);
      e.button.y = static_cast<int>(at.y);
      e.button.windowID = window_id();
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  static inline GameWindow* window_ = nullptr;
  static inline std::string error_;
  std::unique_ptr<App> app_;
};

}  // namespace gt::test
