// The game killed during play, again and again: the store is intact after every kill (never
// moved aside, no error on opening it) and the stored level never goes back.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/log/log.h"
#include "platform/prefs/preferences.h"
#include "support/run_game.h"
#include "support/scratch_dir.h"

namespace gt::test {
namespace {
namespace fs = std::filesystem;

// The "level" of the last state the game printed, or 0.
int stored_level_printed(const fs::path& out) {
  const std::string text = slurp(out);
  const std::size_t at = text.rfind("\"level\":");
  return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 8);
}

TEST(KillDuringPlay, TheStoreSurvivesEveryKillAndTheLevelNeverGoesBack) {
  constexpr int kKills = 22;
  // The first 500 shipped levels, linked: reading all 2000 at each start would be most of the
  // run time (in the sanitizer build), and the kills below never get this far.
  constexpr int kLevels = 500;
  ScratchDir scratch;
  const fs::path data = scratch / "data";
  const fs::path assets = scratch / "assets";
  fs::create_directories(assets / "Level");
  for (int n = 1; n <= kLevels; ++n) {
    const std::string name = "Level" + std::to_string(n) + ".json";
    fs::create_symlink(fs::path(GT_ASSETS_DIR) / "Level" / name, assets / "Level" / name);
  }
  // Play, with a state every few frames that says which level is stored by now.
  {
    std::ofstream script(scratch / "script");
    for (int i = 0; i < 20000; ++i) script << "state\nframes 20\n";
  }
  Log::init(LogOptions{.level = LogLevel::Info, .console = false, .capture = true});

  int level = 1, live_kills = 0;
  for (int run = 0; run < kKills; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    fs::remove(scratch / "stdout");  // the wait below must see this run's first state
    const pid_t child = spawn_game({"--headless", "--autoplay", "--scene", "GamePlay", "--assets", assets.string(),
                                    "--data-dir", data.string(), "--seed", std::to_string(run)},
                                   scratch.path(), (scratch / "script").string());
    ASSERT_GT(child, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Once this run has won a level (so the store is being written), kill at a different
    // moment each run: 0 to 100 ms later.
    while (stored_level_printed(scratch / "stdout") <= level &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds((run * 37) % 100));
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++live_kills;
    }

    Log::capture().clear();
    {
      auto prefs = Preferences::open(data);
      ASSERT_TRUE(prefs->is_persistent());
      const int now = prefs->get_int("jsud", 0);
      EXPECT_GE(now, level) << "the stored level went back";
      level = now;
    }
    for (const LogEntry& e : Log::capture().take())
      EXPECT_NE(e.level, "error") << e.text;
    for (const auto& entry : fs::directory_iterator(data))
      EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
          << entry.path();
  }
  Log::init(LogOptions{});
  EXPECT_GE(live_kills, 20) << "most kills must land while the game plays";
  EXPECT_GT(level, 1) << "the game made progress between the kills";
  EXPECT_LE(level, kLevels) << "every kill met a board in play, not the end of the levels";
  RecordProperty("kills_during_play", live_kills);
  RecordProperty("level_reached", level);
}

}  // namespace
}  // namespace gt::test
