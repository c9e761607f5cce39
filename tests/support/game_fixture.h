#pragma once
// The real game, headless, on a scratch data folder: the app, its GamePlay scene and the
// driver's tap, stepped at the fixed 1/60 s.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/ball.h"
#include "board/column.h"
#include "board/game_controll.h"
#include "platform/ads/scripted_ad_service.h"
#include "platform/analytics/local_analytics.h"
#include "platform/app/app.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/log/log.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "scenes/game_setup.h"
#include "support/scratch_dir.h"

namespace gt::test {

class GameFixture : public ::testing::Test {
 protected:
  /// Level files of the board tests: tests/board/levels/Level/LevelN.json.
  static std::string board_levels() { return std::string(GT_SOURCE_DIR) + "/tests/board/levels"; }

  /// Starts the game at `level` (stored before start; 0 = a fresh install) and runs its
  /// first frame.
  void start(int level = 1, std::string assets = board_levels()) {
    AppOptions options;
    options.headless = true;
    options.data_dir = data.path().string();
    options.assets_dir = std::move(assets);
    options.seed = 7;
    options.scene = start_scene;
    GameOptions game;
    if (level > 0) game.level = level;
    game.dev = dev;
    GameSetup setup = make_game_setup(game);
    if (customise) customise(setup);
    if (stored) {
      // Written once the store is open, before the first scene.
      auto before = setup.before_start;
      setup.before_start = [before, write = stored](const AppOptions& o) {
        if (before) before(o);
        write(Preferences::main());
      };
    }
    app = std::make_unique<App>(options, setup);
    ASSERT_TRUE(app->start());
    frames(1);
    startup_log = Log::capture().take();
  }
  void TearDown() override { app.reset(); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) app->step(App::kFixedStep);
  }
  void wait(float seconds) { frames(static_cast<int>(seconds * 60.f + 0.5f)); }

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
  /// A real tap at the tube's screen point (two frames).
  void tap_tube(int id) {
    Column* c = tube(id);
    ASSERT_NE(c, nullptr) << "no tube " << id;
    glm::vec3 p = Camera::main()->world_to_screen_point(c->center(), Screen::size());
    app->tap(p.x, p.y);
  }
  /// A tap and the 0.5 s that its animations and landing take.
  void move(int from, int to) {
    tap_tube(from);
    tap_tube(to);
    wait(0.5f);
  }

  ScriptedAdService& ads() { return dynamic_cast<ScriptedAdService&>(AdService::main()); }
  LocalAnalytics& analytics() { return dynamic_cast<LocalAnalytics&>(AnalyticsService::main()); }
  RecordingAudioBackend& audio() { return dynamic_cast<RecordingAudioBackend&>(AudioBackend::main()); }
  std::vector<std::string> event_names() {
    std::vector<std::string> out;
    for (auto& e : analytics().take_events()) out.push_back(e.name);
    return out;
  }
  static std::vector<std::string> texts(const std::vector<LogEntry>& log, const std::string& level) {
    std::vector<std::string> out;
    for (auto& e : log)
      if (e.level == level) out.push_back(e.text);
    return out;
  }
  std::vector<std::string> log_texts(const std::string& level) { return texts(Log::capture().take(), level); }

  /// Changes the game's setup before start() (e.g. to let the game play itself).
  std::function<void(GameSetup&)> customise;
  /// Start with --dev (the level test tools build faulty levels too).
  bool dev = false;
  /// Writes the store before the first scene loads (a returning player's switches).
  std::function<void(Preferences&)> stored;
  /// The scene start() opens; empty starts as a player's launch does, at the loading scene.
  std::string start_scene = "GamePlay";
  /// What the scene's start and first frame logged.
  std::vector<LogEntry> startup_log;
  ScratchDir data;
  std::unique_ptr<App> app;
};

}  // namespace gt::test
