// The game as a hostile tester meets it: bad command lines and driver input get a clear
// answer and a refusal, never a hang, a crash or a silent success.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/assets/json.h"
#include "platform/prefs/preferences.h"
#include "support/run_game.h"
#include "support/scratch_dir.h"

namespace gt::test {
namespace {
namespace fs = std::filesystem;

// Runs started with game_args share one data folder inside the test's scratch directory, so a
// second run in the same test finds what the first one stored, as after a restart.
class HostileInput : public ::testing::Test {
 protected:
  std::vector<std::string> game_args(std::vector<std::string> more) {
    std::vector<std::string> args = {"--headless", "--data-dir", (scratch / "data").string(),
                                     "--assets", GT_ASSETS_DIR, "--seed", "1"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // The test:: prefix is needed: this member hides the free function of the same name, and an
  // unqualified call would look only at the member.
  GameRun run_script(const std::string& script) { return test::run_script(game_args({}), scratch.path(), script); }
  // Searches the log entries carried in a printed state, so it sees only what was logged before
  // that state command ran.
  static bool logged(const Json& state, const std::string& part) {
    for (const Json& line : state["log"])
      if (line["text"].get<std::string>().find(part) != std::string::npos) return true;
    return false;
  }

  ScratchDir scratch;
};

TEST_F(HostileInput, FrameCountsPastTheBoundAreRefusedAtOnce) {
  // Both waits are finite as floats, but 3.4e38 is so near the largest float that multiplying it
  // by 60 frames a second overflows to infinity. 10000001 is the first count past the bound.
  const GameRun run = run_script("wait 1e30\nwait 3.4e38\nframes 99999999\nframes 10000001\n"
                                 "wait 0.5\nstate\n");
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_code, 0) << run.err;
  const std::vector<Json> got = driver_states(run);
  ASSERT_EQ(got.size(), 1u) << run.out;
  for (int line = 1; line <= 4; ++line)
    EXPECT_TRUE(logged(got[0], "driver line " + std::to_string(line) + ":")) << got[0]["log"];
  EXPECT_TRUE(logged(got[0], "more than 10000000 frames"));
  // One frame comes before the script's own, and 0.5 s at 60 frames a second adds 30. A refused
  // line that still ran some frames would raise the sum.
  EXPECT_EQ(got[0]["frame"], 1 + 30) << "only the good wait ran";
}

TEST_F(HostileInput, InputThatIsNotAScriptEndsTheRunWithAnError) {
  struct Case {
    const char* what;
    std::string script;
    const char* error;
  };
  fs::create_directory(scratch / "folder");
  // /dev/zero never sends a line end, so without a cap on line length the reader would go on
  // collecting one line for ever.
  const std::vector<Case> cases = {
      {"endless line", "/dev/zero", "longer than 65536 bytes"},
      {"folder", (scratch / "folder").string(), "is a folder"},
      {"missing", (scratch / "nothing-here").string(), "cannot be opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GameRun run = run_game(game_args({"--script", c.script}), scratch.path());
    ASSERT_FALSE(run.timed_out);
    // Unusable script input ends with 1, while a bad command line ends with 2, so a caller can
    // tell the two apart.
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
  }
  // The same cap holds on standard input.
  const GameRun piped = run_game(game_args({}), scratch.path(), "/dev/zero");
  ASSERT_FALSE(piped.timed_out);
  EXPECT_EQ(piped.exit_code, 1);
  EXPECT_NE(piped.err.find("longer than 65536 bytes"), std::string::npos) << piped.err;
}

TEST_F(HostileInput, BadCommandLinesAreRefusedWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // The C number parsers skip leading blanks, take a plus sign and, with base 0, read 0x10 as 16,
  // so these cases fail if the options rely on them alone. 4294967296 is 2^32, one past the
  // largest 32-bit seed, and 2026 is no leap year, so its February ends on the 28th.
  const std::vector<Case> cases = {
      {{"--data-dir", ""}, "--data-dir: expected a folder, got an empty path"},
      {{"--level", "0x10"}, "--level: expected a decimal number"},
      {{"--level", " 5"}, "--level: expected a decimal number"},
      {{"--level", "+5"}, "--level: expected a decimal number"},
      {{"--level", "0"}, "--level: expected a decimal number from 1 to 1000000"},
      {{"--seed", "0x10"}, "--seed: expected a decimal number"},
      {{"--seed", "-1"}, "--seed: expected a decimal number"},
      {{"--seed", "4294967296"}, "--seed: expected a decimal number from 0 to 4294967295"},
      {{"--screen", "0x10x100"}, "--screen: expected WxH"},
      {{"--screen", " 5x5"}, "--screen: expected WxH"},
      {{"--screen", "5x+5"}, "--screen: expected WxH"},
      {{"--frames", "1e3"}, "--frames: expected a decimal number"},
      {{"--script", ""}, "--script: expected a file, got an empty path"},
      {{"--date", "2026-02-29"}, "--date: expected a day as YYYY-MM-DD"},
      {{"--date", "2026-3-04"}, "--date: expected a day as YYYY-MM-DD"},
      {{"--date", ""}, "--date: expected a day as YYYY-MM-DD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " \"" + c.args[1] + "\"");
    // game_args is not used here because it already passes a good --data-dir, which would stand
    // ahead of the empty one in the first case.
    std::vector<std::string> args = {"--headless", "--assets", GT_ASSETS_DIR};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const GameRun run = run_game(args, scratch.path());
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
  // Plain decimal still works.
  const GameRun good = run_script("state\n");
  EXPECT_EQ(good.exit_code, 0) << good.err;
}

TEST_F(HostileInput, BytesThatAreNotUtf8NeverBreakTheState) {
  // A bad line (echoed in the log) and a stored text, then the same store after a restart.
  const std::string script = "tap \xff\xfe 1\nprefs text udjdk caf\xe9\xc3\nstate\nquit\n";
  // The second run sends no text of its own, so the value it reports must come from the store. The
  // bytes ff and fe never occur in UTF-8; e9 and c3 each open a longer sequence that is not
  // completed, which makes two replacements after "caf".
  for (int run_number = 1; run_number <= 2; ++run_number) {
    SCOPED_TRACE(run_number);
    const GameRun run = run_script(run_number == 1 ? script : "state\n");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::vector<Json> got = driver_states(run);
    ASSERT_EQ(got.size(), 1u) << run.out;
    EXPECT_EQ(got[0]["prefs"]["udjdk"], "caf\xef\xbf\xbd\xef\xbf\xbd") << "each bad byte is U+FFFD";
    if (run_number == 1) {
      EXPECT_TRUE(logged(got[0], "driver line 1: \"tap \xef\xbf\xbd\xef\xbf\xbd 1\""));
    }
  }
}

// Opening a FIFO for writing normally blocks until someone opens it for reading, and here nobody
// does. The 20 s limit turns such a block into a failed test.
TEST_F(HostileInput, AFifoInPlaceOfTheAnalyticsLogNeitherHangsTheStartNorTheQuit) {
  fs::create_directories(scratch / "data");
  ASSERT_EQ(mkfifo((scratch / "data" / "analytics.jsonl").c_str(), 0600), 0);
  // The stream is a temporary that closes at the end of this statement, so the whole script is on
  // disk before the game starts.
  std::ofstream(scratch / "script") << "scene GamePlay\nwait 1\nstate\nquit\n";
  const GameRun run = run_game(game_args({"--script", (scratch / "script").string()}), scratch.path(),
                               "/dev/null", std::chrono::seconds(20));
  ASSERT_FALSE(run.timed_out) << "blocked in opening the FIFO";
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_TRUE(fs::is_fifo(scratch / "data" / "analytics.jsonl")) << "left as it is";
  EXPECT_NE(run.err.find("Could not resolve all analytics dependencies"), std::string::npos) << run.err;
}

// 2147483647 is the largest 32-bit int, so adding one to reach the next level would be a signed
// overflow, which is undefined. The level must stay as stored.
TEST_F(HostileInput, TheNextLevelToolAtTheLastLevelNumberGoesNowhere) {
  // Past the last level the test tools' report comes up over the board: closed first, as a
  // player would, since a press reaches only a button that no panel covers.
  const GameRun run = run_script("prefs int jsud 2147483647\nscene GamePlay\nkey Escape\npress testlv\nstate\n");
  EXPECT_EQ(run.exit_code, 0) << run.err;  // the sanitizer build aborts on a signed overflow
  const std::vector<Json> got = driver_states(run);
  ASSERT_EQ(got.size(), 1u) << run.out;
  EXPECT_EQ(got[0]["level"], 2147483647);
  EXPECT_TRUE(logged(got[0], "there is no next"));
}

// NaN compares false with everything, so a check such as "less than zero" would let it through,
// and positive infinity too. JSON has no number for either, yet the state must still show a plain
// 0.
TEST_F(HostileInput, StoredGoldThatIsNoAmountReadsAsNothingWithAWarning) {
  for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(bad);
    // The store handle lives only for this statement and is gone before the game opens the same
    // folder. Each pass overwrites the key with the next bad value.
    Preferences::open(scratch / "data")->set_float("jdkr", bad);
    const GameRun run = run_script("scene GamePlay\nstate\n");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::vector<Json> got = driver_states(run);
    ASSERT_EQ(got.size(), 1u) << run.out;
    EXPECT_EQ(got[0]["gold"], 0.0);
    EXPECT_EQ(got[0]["labels"]["CoinText"], "0");
    EXPECT_TRUE(logged(got[0], "reading it as 0"));
  }
}

}  // namespace
}  // namespace gt::test
