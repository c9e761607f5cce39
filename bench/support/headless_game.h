#pragma once
// The real game, headless, on a scratch data folder with the shipped levels, for benchmarks
// that measure the game itself: start-up at a level, taps as the driver makes them, frames.

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "board/column.h"
#include "board/game_controll.h"
#include "levels/level_library.h"
#include "platform/analytics/analytics_service.h"
#include "platform/app/app.h"
#include "platform/assets/asset_loader.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "platform/prefs/preferences.h"
#include "scenes/game_setup.h"
#include "panels/rate_panel.h"

namespace gt::bench {

struct HeadlessGame {
  std::filesystem::path data;
  std::unique_ptr<App> app;

  explicit HeadlessGame(int level) {
    static int runs = 0;
    data = std::filesystem::temp_directory_path() / ("gt-bench-game-" + std::to_string(++runs));
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    AppOptions options;
    options.headless = true;
    options.data_dir = data.string();
    options.assets_dir = GT_ASSETS_DIR;
    options.seed = 3;
    options.scene = "GamePlay";  // straight to the board, past the loading and intro scenes
    Log::init({LogLevel::Warning, true, false});
    // Benchmarks play the board: the rating prompt that pauses every tenth level is answered.
    GameSetup setup = make_game_setup(at_level(level));
    setup.before_start = [first = setup.before_start](const AppOptions& o) {
      if (first) first(o);
      Preferences::main().set_int(RatePanel::kRatedKey, 1);
    };
    app = std::make_unique<App>(options, std::move(setup));
    app->start();
    app->step(App::kFixedStep);
    // The analytics start-up check allocates on its own thread; let it finish first.
    for (int i = 0; i < 200 && !AnalyticsService::main().started(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      app->step(App::kFixedStep);
    }
  }
  ~HeadlessGame() {
    app.reset();
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  GameControll& game() { return *GameControll::instance; }
  Column* tube(int id) {
    for (Column* c : game().columnList)
      if (c->ID == id) return c;
    return nullptr;
  }
  // A tap at a tube, as the driver makes it: press in one frame, release in the next.
  void tap(int id) {
    glm::vec3 p = Camera::main()->world_to_screen_point(tube(id)->center(), Screen::size());
    Input::main().inject_press(p.x, p.y);
    Input::main().inject_release(p.x, p.y);
    app->step(App::kFixedStep);
    app->step(App::kFixedStep);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) app->step(App::kFixedStep);
  }
};

inline int largest_level() {
  AssetLoader::main().set_root(GT_ASSETS_DIR);
  const LevelLibrary& levels = LevelLibrary::main();
  int best = 1;
  std::size_t most = 0;
  for (int n = 1; n <= levels.count(); ++n) {
    const LevelAsset* level = levels.find(n, 4);
    if (level && level->column.size() > most) {
      most = level->column.size();
      best = n;
    }
  }
  return best;
}

}  // namespace gt::bench
