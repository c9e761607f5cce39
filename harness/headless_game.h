#pragma once
// The real game, headless, stepped at the fixed 1/60 s: the app started at a scene and a
// level, the board's tubes and balls, taps as the driver makes them. The tests' game fixture
// and the benchmarks that measure the game itself both run it.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "board/ball.h"
#include "board/column.h"
#include "board/game_controll.h"
#include "levels/level_library.h"
#include "panels/rate_panel.h"
#include "platform/analytics/analytics_service.h"
#include "platform/app/app.h"
#include "platform/assets/asset_loader.h"
#include "platform/log/log.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "scenes/game_setup.h"

namespace gt::harness {

/// How the game starts.
struct GameStart {
  /// The progress folder; empty: a fresh folder of the harness's own, removed at its end.
  std::string data_dir;
  std::string assets = GT_ASSETS_DIR;
  /// Stored before start; 0 = a fresh install.
  int level = 1;
  unsigned seed = 7;
  /// The scene start() opens; empty starts as a player's launch does, at the loading scene.
  std::string scene = "GamePlay";
  /// With --dev: the level test tools build faulty levels too.
  bool dev = false;
  /// The log set up before the app, when given.
  std::optional<LogOptions> log;
  /// Changes the game's setup before the start (e.g. to let the game play itself).
  std::function<void(GameSetup&)> customise;
  /// Writes the store before the first scene loads (a returning player's switches).
  std::function<void(Preferences&)> stored;
};

class HeadlessGame {
 public:
  HeadlessGame() = default;
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;
  ~HeadlessGame() { stop(); }

  /// Builds the app as `how` says and starts it (no frame yet). False when its scene is unknown.
  bool start(const GameStart& how) {
    stop();
    std::string data = how.data_dir;
    if (data.empty()) {
      static int runs = 0;
      own_data_ = std::filesystem::temp_directory_path() /
                  ("gt-game-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
      std::error_code ec;
      std::filesystem::remove_all(own_data_, ec);
      data = own_data_.string();
    }
    AppOptions options;
    options.headless = true;
    options.data_dir = data;
    options.assets_dir = how.assets;
    options.seed = how.seed;
    options.scene = how.scene;
    GameOptions game;
    if (how.level > 0) game.level = how.level;
    game.dev = how.dev;
    if (how.log) Log::init(*how.log);
    GameSetup setup = make_game_setup(game);
    if (how.customise) how.customise(setup);
    if (how.stored) {
      // Written once the store is open, before the first scene.
      setup.before_start = [before = setup.before_start, write = how.stored](const AppOptions& o) {
        if (before) before(o);
        write(Preferences::main());
      };
    }
    app = std::make_unique<App>(options, setup);
    return app->start();
  }
  /// Ends the app and removes the harness's own progress folder.
  void stop() {
    app.reset();
    if (own_data_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(own_data_, ec);
    own_data_.clear();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) app->step(App::kFixedStep);
  }
  void wait(float seconds) { frames(static_cast<int>(seconds * 60.f + 0.5f)); }
  /// Steps until the analytics start-up check, which allocates on its own thread, is done
  /// (at most a second): measurements then see the game's own work alone.
  void until_analytics_started() {
    for (int i = 0; i < 200 && !AnalyticsService::main().started(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      app->step(App::kFixedStep);
    }
  }

  GameControll& game() { return *GameControll::instance; }
  Column* tube(int id) {
    for (Column* c : game().columnList)
      if (c->ID == id) return c;
    return nullptr;
  }
  /// Colour ids of a tube, bottom first.
  std::vector<int> balls(int id) {
    std::vector<int> out;
    if (Column* c = tube(id))
      for (Ball* b : c->balls) out.push_back(b->ID);
    return out;
  }
  /// A real tap at the tube's screen point, as the driver makes it (two frames). False when
  /// there is no such tube.
  bool tap_tube(int id) {
    Column* c = tube(id);
    if (!c) return false;
    const glm::vec3 p = Camera::main()->world_to_screen_point(c->center(), Screen::size());
    app->tap(p.x, p.y);
    return true;
  }
  /// Two taps and the 0.5 s that the animations and the landing take. False when a tube is
  /// missing.
  bool move(int from, int to) {
    const bool both = tap_tube(from) && tap_tube(to);
    wait(0.5f);
    return both;
  }

  std::unique_ptr<App> app;

 private:
  std::filesystem::path own_data_;
};

/// A start for measuring the game: the shipped levels, warnings only in the log, and the
/// rating prompt that pauses every tenth level already answered.
inline GameStart measured_start(int level) {
  GameStart how;
  how.level = level;
  how.seed = 3;
  how.log = LogOptions{LogLevel::Warning, true, false};
  how.stored = [](Preferences& prefs) { prefs.set_int(RatePanel::kRatedKey, 1); };
  return how;
}

/// The game at `level` as measured_start() starts it, its first frame run and the analytics
/// check done.
struct MeasuredGame : HeadlessGame {
  explicit MeasuredGame(int level) {
    start(measured_start(level));
    frames(1);
    until_analytics_started();
  }
};

/// The shipped level with the most tubes.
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

}  // namespace gt::harness
