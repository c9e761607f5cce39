#pragma once
// The real game, headless, on a scratch data folder: the harness's game as a test fixture,
// with its GamePlay scene and the driver's tap, stepped at the fixed 1/60 s.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/headless_game.h"
#include "platform/ads/scripted_ad_service.h"
#include "platform/analytics/local_analytics.h"
#include "platform/audio/recording_audio_backend.h"
#include "support/scratch_dir.h"

namespace gt::test {

class GameFixture : public ::testing::Test, public harness::HeadlessGame {
 protected:
  /// Level files of the board tests: tests/board/levels/Level/LevelN.json.
  static std::string board_levels() { return std::string(GT_SOURCE_DIR) + "/tests/board/levels"; }

  /// Starts the game at `level` (stored before start; 0 = a fresh install) and runs its
  /// first frame.
  void start(int level = 1, std::string assets = board_levels()) {
    harness::GameStart how;
    how.data_dir = data.path().string();
    how.assets = std::move(assets);
    how.level = level;
    how.seed = 7;
    how.scene = start_scene;
    how.dev = dev;
    how.customise = customise;
    how.stored = stored;
    ASSERT_TRUE(HeadlessGame::start(how));
    frames(1);
    startup_log = Log::capture().take();
  }
  void TearDown() override { stop(); }

  /// A real tap at the tube's screen point (two frames).
  void tap_tube(int id) { ASSERT_TRUE(HeadlessGame::tap_tube(id)) << "no tube " << id; }
  /// A tap and the 0.5 s that its animations and landing take.
  void move(int from, int to) { ASSERT_TRUE(HeadlessGame::move(from, to)) << "no tube " << from << " or " << to; }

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
};

}  // namespace gt::test
