#pragma once
// The real game in a real window, for the benchmarks of the window loop: the app at a level
// of a level folder, the window with the game's icons, attached and started. Silent audio.

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "look/game_icons.h"
#include "platform/app/app.h"
#include "platform/app/window/game_window.h"
#include "scenes/game_setup.h"

namespace gt::bench {

/// Picks SDL's drivers: no sound device, and SDL's offscreen video unless `x11_when_there`
/// and a display is there (under xvfb-run the window is then a real X11 one, as a player's).
inline void window_drivers(bool x11_when_there) {
  if (!x11_when_there || !std::getenv("DISPLAY")) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

/// The options of a window of `size` on the progress in `data`, starting at `scene`.
inline AppOptions window_options(glm::ivec2 size, const std::filesystem::path& data,
                                 std::string assets = GT_ASSETS_DIR, std::string scene = "GamePlay") {
  AppOptions options;
  options.window = size;
  // As if given on the command line: taken as it is, not fitted to the (offscreen) display.
  options.window_given = true;
  options.assets_dir = std::move(assets);
  options.data_dir = data.string();
  options.scene = std::move(scene);
  return options;
}

struct WindowGame {
  std::unique_ptr<App> app;
  std::unique_ptr<GameWindow> window;  // null without a GLES 3 window

  WindowGame(const AppOptions& options, int level) {
    app = std::make_unique<App>(options, make_game_setup(at_level(level)));
    window = GameWindow::open(options, game_icons());
    if (!window) return;
    window->attach(*app);
    app->start();
  }
  ~WindowGame() {
    if (window) window->detach();
    window.reset();
    app.reset();
  }
  WindowGame(const WindowGame&) = delete;
  WindowGame& operator=(const WindowGame&) = delete;
};

}  // namespace gt::bench
