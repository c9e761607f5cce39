// The game killed during play, again and again: the store is intact after every kill (never
// moved aside, no error on opening it) and the stored level never goes back.

#include <gtest/gtest.h>

#include <chrono>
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

TEST(KillDuringPlay, TheStoreSurvivesEveryKillAndTheLevelNeverGoesBack) {
  constexpr int kKills = 24;
  ScratchDir scratch;
  const fs::path data = scratch / "data";
  // The first state says the board is built; the long wait is play that the kill interrupts.
  std::ofstream(scratch / "script") << "state\nwait 100000\n";
  Log::init(LogOptions{.level = LogLevel::Info, .console = false, .capture = true});

  int level = 1, live_kills = 0;
  for (int run = 0; run < kKills; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    fs::remove(scratch / "stdout");  // the wait below must see this run's first state
    const pid_t child = spawn_game({"--headless", "--autoplay", "--assets", GT_ASSETS_DIR,
                                    "--data-dir", data.string(), "--seed", std::to_string(run)},
                                   scratch.path(), (scratch / "script").string());
    ASSERT_GT(child, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    std::error_code ec;
    while ((fs::file_size(scratch / "stdout", ec) == 0 || ec) &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Kill at a different moment of play each run: 30 to 400 ms into it.
    std::this_thread::sleep_for(std::chrono::milliseconds(30 + (run * 97) % 370));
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
  RecordProperty("kills_during_play", live_kills);
  RecordProperty("level_reached", level);
}

}  // namespace
}  // namespace gt::test
