// Gold survives the app being killed during the count-up that follows a claim.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include "economy/coin_manager.h"
#include "platform/prefs/preferences.h"
#include "support/scratch_dir.h"

namespace gt::test {
namespace {

TEST(GoldOnCrash, AKillDuringTheCountUpKeepsTheWholeReward) {
  ScratchDir data;
  int to_game[2], from_game[2];
  ASSERT_EQ(pipe(to_game), 0);
  ASSERT_EQ(pipe(from_game), 0);
  const std::string binary = std::string(GT_BINARY_DIR) + "/glasstubes";
  const std::string dir = data.path().string();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dup2(to_game[0], 0);
    dup2(from_game[1], 1);
    close(to_game[1]);
    close(from_game[0]);
    execl(binary.c_str(), binary.c_str(), "--headless", "--scene", "GamePlay", "--data-dir", dir.c_str(), "--assets",
          GT_ASSETS_DIR, "--level", "1", "--seed", "3", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(to_game[0]);
  close(from_game[1]);
  // The shipped level 1, won; the claim; then half a second into the one-second count.
  const std::string script =
      "tap-tube 1\ntap-tube 2\nwait 0.5\ntap-tube 1\ntap-tube 2\nwait 0.5\n"
      "tap-tube 3\ntap-tube 1\nwait 0.5\ntap-tube 3\ntap-tube 1\nwait 0.5\n"
      "tap-tube 2\ntap-tube 3\nwait 0.5\ntap-tube 2\ntap-tube 3\nwait 0.5\n"
      "wait 4.2\npress ClaimpThemeOrGold\nwait 3.5\nstate\n";
  ASSERT_EQ(write(to_game[1], script.data(), script.size()), static_cast<ssize_t>(script.size()));
  // The state line says the game has got there; it then waits for more input.
  std::string out;
  char buf[4096];
  while (out.find('\n') == std::string::npos) {
    ssize_t n = read(from_game[0], buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ASSERT_NE(out.find("\"CoinText\""), std::string::npos) << out.substr(0, 300);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status));
  close(to_game[1]);
  close(from_game[0]);

  // The label was counting; the store already holds the whole reward.
  auto labels = out.find("\"CoinText\":\"");
  ASSERT_NE(labels, std::string::npos);
  const int shown = std::stoi(out.substr(labels + 12));
  auto store = Preferences::open(data.path());
  const float gold = store->get_float(CoinManager::kCoinKey, -1.f);
  EXPECT_TRUE(gold == 150.f || gold == 350.f) << gold;
  EXPECT_LT(static_cast<float>(shown), gold) << "killed while the count was still running";
  EXPECT_GT(shown, 0);
}

}  // namespace
}  // namespace gt::test
