/*
 * Builds small sets of level files on disk and compares the faults that check_level_dir reports
 * with the expected text. Most tests share a fixture that puts a good Level1.json in place, so a
 * test need only add its own Level2.json to provoke a fault. Others pass a level in memory to
 * check_level or best_fault, let prove_level_dir fill in the best values of a set and check it
 * again, or start the command line tool and read its output and exit status.
 */
#include "level_checker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "level_files.h"
#include "shortest_proof.h"
#include "tap_board.h"

namespace gt {
namespace {

namespace fs = std::filesystem;
using testing_support::kLargeUnsolvable;
using testing_support::level_of;

// Each inner list is one tube with its top ball last. Both colours have four balls, no tube is
// complete and the first tube is not empty, so the checker finds no fault.
const std::vector<std::vector<int32_t>> kGoodDeal = {{1, 2, 1, 2}, {2, 1, 2, 1}, {}, {}};
// Good deals that differ from kGoodDeal and from each other, for the other levels of a set.
const std::vector<std::vector<int32_t>> kOtherDeal = {{1, 2, 2, 1}, {2, 1, 1, 2}, {}, {}};
// In each of these three deals, swapping colours 1 and 2 only exchanges the two full tubes.
// Renaming colours therefore cannot turn one deal into another, and the duplicate check keeps them
// apart.
const std::vector<std::vector<int32_t>> kThirdDeal = {{1, 1, 2, 2}, {2, 2, 1, 1}, {}, {}};

// A fresh directory with Level1 good and Level2 made by `make`.
class BadSet : public testing::Test {
 protected:
  void SetUp() override {
    // The directory carries the name of the running test, so tests of this fixture do not see each
    // other's files.
    dir_ = fs::path(GT_BINARY_DIR) / "level_checker_test" /
           testing::UnitTest::GetInstance()->current_test_info()->name();
    // Files left by an earlier run would count as levels of the set.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // A fatal failure here keeps the test body from running on a set without its good level.
    ASSERT_TRUE(write_level_file(dir_, 1, level_of(kGoodDeal), nullptr));
  }
  void write(const std::string& name, const std::string& text) {
    // The temporary stream is flushed and closed at the end of the statement, so the checker reads
    // the whole text. An existing file is overwritten.
    std::ofstream(dir_ / name) << text;
  }
  void write_level(int n, const LevelAsset& level) {
    // ASSERT_TRUE returns only from this helper; the calling test is marked failed but goes on.
    ASSERT_TRUE(write_level_file(dir_, n, level, nullptr));
  }
  // Checks the set, expects exactly one fault and returns it.
  std::string only_fault() {
    const CheckReport report = check_level_dir(dir_);
    EXPECT_FALSE(report.ok());
    EXPECT_EQ(report.faults.size(), 1u) << testing::PrintToString(report.faults);
    // Neither expectation above stops the test, so an empty list must be handled here: "" then
    // fails the caller's comparison. With several faults the first one is returned.
    return report.faults.empty() ? "" : report.faults[0];
  }
  fs::path dir_;
};

TEST_F(BadSet, AGoodSetPasses) {
  // Three colours, each with four balls spread over the three full tubes, for example colour 3 as
  // 1 + 2 + 1.
  write_level(2, level_of({{3, 1, 2, 1}, {2, 3, 1, 3}, {2, 3, 1, 2}, {}, {}}));
  write("README.md", "not a level");
  const CheckReport report = check_level_dir(dir_);
  EXPECT_TRUE(report.ok()) << testing::PrintToString(report.faults);
  // Level1 and Level2 count; README.md is neither counted nor reported as a fault.
  EXPECT_EQ(report.levels, 2);
}

TEST_F(BadSet, DuplicateTubeId) {
  LevelAsset level = level_of(kGoodDeal);
  // The tube IDs become 1, 2, 3, 2. One change gives two faults, the repeated ID first and then
  // the missing 4, so only_fault cannot be used.
  level.column[3].ID = 2;
  write_level(2, level);
  const CheckReport report = check_level_dir(dir_);
  ASSERT_FALSE(report.ok());
  EXPECT_EQ(report.faults[0], "Level2.json: tube ID 2 used 2 times");
  EXPECT_EQ(report.faults[1], "Level2.json: tube ID 4 missing (IDs run 1..4)");
}

TEST_F(BadSet, AColourWithThreeBalls) {
  // Three balls of one colour do not make a complete tube, so the ball count is the only fault.
  write_level(2, level_of({{1, 2, 1, 2}, {2, 1, 2, 1}, {3, 3, 3}, {}}));
  EXPECT_EQ(only_fault(), "Level2.json: colour 3 has 3 balls, expected 4");
}

TEST_F(BadSet, ACompleteFirstTube) {
  // The first tube has a message of its own and must not also be reported as a tube complete at
  // the start, since only_fault accepts one fault.
  write_level(2, level_of({{1, 1, 1, 1}, {2, 2, 3, 3}, {3, 3, 2, 2}, {}}));
  EXPECT_EQ(
      only_fault(),
      "Level2.json: first tube is complete; the level would count as won during its own build");
}

TEST_F(BadSet, ACompleteTubeElsewhere) {
  // The message counts tubes from 1, so the third list is tube 3.
  write_level(2, level_of({{1, 2, 1, 2}, {2, 1, 2, 1}, {3, 3, 3, 3}, {}}));
  EXPECT_EQ(only_fault(), "Level2.json: tube 3 is complete at the start");
}

TEST_F(BadSet, TheSameDealUpToTubeOrderAndColourNames) {
  write_level(2, level_of(kOtherDeal));
  // Level 1 with its tubes reordered and colours 1 and 2 swapped.
  write_level(3, level_of({{}, {1, 2, 1, 2}, {}, {2, 1, 2, 1}}));
  // This is Level2's deal with its tubes moved. Its first tube is not empty, so it gets the
  // duplicate fault alone, while Level3 above gets two.
  write_level(4, level_of({{2, 1, 1, 2}, {}, {1, 2, 2, 1}, {}}));
  const CheckReport report = check_level_dir(dir_);
  const std::vector<std::string> want = {
      "Level3.json: first tube is empty; the level would count as won during its own build",
      "Level3.json: the same deal as Level1.json (up to the order of tubes and the names of "
      "colours)",
      "Level4.json: the same deal as Level2.json (up to the order of tubes and the names of "
      "colours)"};
  // Comparing the whole list also fixes the order: level by level, a level's own fault before its
  // duplicate fault. A duplicate names the earlier level.
  EXPECT_EQ(report.faults, want);
}

TEST_F(BadSet, AnEmptyFirstTube) {
  // Apart from tube order this is kOtherDeal, which differs from Level1, so no duplicate fault
  // joins the expected one.
  write_level(2, level_of({{}, {1, 2, 2, 1}, {2, 1, 1, 2}, {}}));
  EXPECT_EQ(only_fault(),
            "Level2.json: first tube is empty; the level would count as won during its own build");
}

TEST_F(BadSet, AnUnsolvableDealOfTwelveColoursInFourteenTubes) {
  write_level(2, level_of(kLargeUnsolvable));
  // rfind with position 0 returns 0 only if the text starts with this prefix; the rest of the
  // message is left open.
  EXPECT_EQ(only_fault().rfind("Level2.json: unsolvable", 0), 0u);
}

// One bad level: `make` builds it, `fault` is the first fault expected and `what` names the case
// when it fails.
struct ContentCase {
  const char* what;
  std::function<LevelAsset()> make;
  const char* fault;
};

TEST_F(BadSet, ContentFaults) {
  const std::vector<ContentCase> cases = {
      {"gap in colour ids",
       [] {
         // Colours 1 and 3 have four balls each, so only the unused 2 below the highest ID is
         // wrong.
         return level_of({{1, 3, 1, 3}, {3, 1, 3, 1}, {}, {}});
       },
       "Level2.json: colour 2 missing (colour IDs run 1..3 without gaps)"},
      {"colour 0",
       [] {
         // Both colours have four balls; the ID 0 itself is the fault.
         return level_of({{1, 0, 1, 0}, {0, 1, 0, 1}, {}});
       },
       "Level2.json: colour ID 0 used; colour IDs start at 1"},
      {"tube over capacity",
       [] {
         // Each colour still has four balls (colour 1 as 3 + 1, colour 2 as 2 + 2), so the count
         // check has nothing to say about the overfull tube.
         return level_of({{1, 2, 1, 2, 1}, {2, 2, 1}, {}, {}});
       },
       "Level2.json: tube 1 holds 5 balls, over the capacity of 4"},
      {"tube id gap",
       [] {
         LevelAsset l = level_of(kGoodDeal);
         l.column[3].ID = 9;
         return l;
       },
       "Level2.json: tube ID 9 outside 1..4"},
      {"reward chance", [] { return level_of(kGoodDeal, 101); },
       "Level2.json: percent150G 101 outside 0..100"},
  };
  for (const ContentCase& c : cases) {
    // Each case overwrites the Level2.json of the one before, so faults do not pile up.
    write_level(2, c.make());
    const CheckReport report = check_level_dir(dir_);
    ASSERT_FALSE(report.ok()) << c.what;
    // Further faults may follow; the test fixes only the first.
    EXPECT_EQ(report.faults[0], c.fault) << c.what;
  }
}

TEST(LevelChecker, MoreColoursThanThePaletteOrTubesThanTheBoard) {
  std::vector<std::vector<int32_t>> deal;
  // Tube c holds two balls of colour c and two of the next, and 13 wraps round to 1. Each colour
  // gets 2 + 2 = 4 balls, so the counts are right; with two empty tubes the board has 15.
  for (int c = 1; c <= 13; ++c) deal.push_back({c, c % 13 + 1, c, c % 13 + 1});
  deal.emplace_back();
  deal.emplace_back();
  // No file is involved: the name serves as the prefix of the messages. Both limits must be
  // reported, wherever they stand in the list.
  const auto faults = check_level(level_of(deal), "Level9.json");
  EXPECT_NE(std::find(faults.begin(), faults.end(), "Level9.json: 15 tubes, more than 14"),
            faults.end());
  EXPECT_NE(std::find(faults.begin(), faults.end(),
                      "Level9.json: 13 colours, more than the 12 of the ball palette"),
            faults.end());
}

TEST_F(BadSet, FileFaults) {
  write("Level2.json", R"({"Gold": 0, "percent150G": 1, "percentGiftTheme": 0, "column": [
      {"ID": 1, "balls": [{"ID": "red"}]}]})");
  // The message gives the path to the bad value, with indexes counted from 0.
  EXPECT_EQ(only_fault(), "Level2.json: column[0].balls[0].ID: expected an integer");
  write("Level2.json", "{\"Gold\": ");
  EXPECT_EQ(only_fault().rfind("Level2.json: not valid JSON", 0), 0u);
}

TEST_F(BadSet, WhatStandsUnderALevelNameIsReportedNeverAborts) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* fault;
  };
  // The limits are tried from both sides. The file of (1 << 20) + 1 spaces is one byte over the
  // size limit, while the 1 << 19 brackets stay below it and so reach the depth check, which stops
  // at the 65th. Exactly 64 levels parse, and the fault is then that the top is an array. A FIFO
  // has to be recognised before it is opened, since opening it to read would wait for a writer.
  const std::vector<Case> cases = {
      {"number past a double", [](const fs::path& f) { std::ofstream(f) << R"({"Gold": 1e400})"; },
       "Level2.json: not valid JSON: unreadable JSON: number overflow"},
      {"negative overflow", [](const fs::path& f) { std::ofstream(f) << R"({"Gold": -1e400})"; },
       "Level2.json: not valid JSON: unreadable JSON: number overflow"},
      {"link loop", [](const fs::path& f) { fs::create_symlink(f, f); },
       "Level2.json: cannot be examined"},
      {"FIFO", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
       "Level2.json: is not a regular file"},
      {"folder", [](const fs::path& f) { fs::create_directory(f); },
       "Level2.json: is not a regular file"},
      {"past the level file limit",
       [](const fs::path& f) { std::ofstream(f) << std::string((1u << 20) + 1, ' '); },
       "Level2.json: is 1048577 bytes, more than the 1048576"},
      {"nested past the depth limit",
       [](const fs::path& f) { std::ofstream(f) << std::string(1u << 19, '['); },
       "Level2.json: not valid JSON: JSON nested deeper than 64 at byte 65"},
      {"a number of 100,000 digits",
       [](const fs::path& f) { std::ofstream(f) << "{\"Gold\": " << std::string(100000, '1') << "}"; },
       "Level2.json: not valid JSON: unreadable JSON: number overflow parsing "
       "'1111111111111111111111111111111111111111... (100000 bytes)'"},
      {"deep but within the limit",
       [](const fs::path& f) { std::ofstream(f) << std::string(64, '[') << std::string(64, ']'); },
       "Level2.json: (top): expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The entry may be a link, a FIFO or a folder, and the next case could not create its own over
    // it: writing to a left FIFO would wait for a reader. remove deletes the link itself, and
    // finding nothing on the first pass is no error.
    fs::remove(dir_ / "Level2.json");
    c.make(dir_ / "Level2.json");
    // The second only_fault call is evaluated only when the comparison fails.
    EXPECT_EQ(only_fault().rfind(c.fault, 0), 0u) << only_fault();
  }
}

TEST_F(BadSet, LevelNumbersWithoutGaps) {
  write_level(3, level_of(kOtherDeal));
  write_level(7, level_of(kThirdDeal));
  // The leading zero makes this a bad name. It does not stand for level 7, and its empty object
  // brings no content faults.
  write("Level07.json", "{}");
  const CheckReport report = check_level_dir(dir_);
  // Levels 1, 3 and 7 exist. A single missing number is named alone, and a longer run as its first
  // and last.
  const std::vector<std::string> want = {
      "Level07.json: not a level file name (LevelN.json, N from 1, no leading zeros)",
      "Level2.json: missing (levels run 1..7 without gaps)",
      "Level4.json to Level6.json: missing (levels run 1..7 without gaps)"};
  EXPECT_EQ(report.faults, want);
  // A lone far number is one line, not one per missing number.
  write("Level100000.json", "{}");
  const CheckReport far = check_level_dir(dir_);
  const std::string gap = "Level8.json to Level99999.json: missing (levels run 1..100000 without gaps)";
  EXPECT_EQ(std::count(far.faults.begin(), far.faults.end(), gap), 1) << testing::PrintToString(far.faults);
  // The three faults from before and the new gap make four, which leaves room for two about the
  // empty object in Level100000.json.
  EXPECT_LE(far.faults.size(), 6u);
}

TEST_F(BadSet, TheStatedBestMustBeTheProvedShortest) {
  const int32_t shortest = proved_shortest(level_of(kOtherDeal));
  // A best of 0 means none is stated, so the cases below need a positive shortest.
  ASSERT_GT(shortest, 0);
  struct Case {
    int32_t best;
    std::string fault;  // empty: the set passes
  } cases[] = {
      {shortest, ""},
      {0, ""},  // none stated: nothing to check
      {shortest - 1, "Level2.json: best " + std::to_string(shortest - 1) + " but the proved shortest is " +
                         std::to_string(shortest)},
      {shortest + 1, "Level2.json: best " + std::to_string(shortest + 1) + " but the proved shortest is " +
                         std::to_string(shortest)},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh level, so that only the stated best differs.
    LevelAsset level = level_of(kOtherDeal);
    level.best = c.best;
    write_level(2, level);
    const CheckReport report = check_level_dir(dir_);
    if (c.fault.empty()) EXPECT_TRUE(report.ok()) << c.best << testing::PrintToString(report.faults);
    else EXPECT_EQ(report.faults, std::vector<std::string>{c.fault}) << c.best;
  }
  // A level with no solution has no shortest to state.
  LevelAsset stuck = level_of(kLargeUnsolvable);
  // Any stated number would do, since no solution exists to prove it.
  stuck.best = 40;
  EXPECT_NE(best_fault(stuck, "Level9.json").find("Level9.json: best 40 is not proved"), std::string::npos);
}

TEST_F(BadSet, ProvingASetWritesEachBestAndTheCheckAgrees) {
  write_level(2, level_of(kOtherDeal));
  LevelAsset wrong = level_of(kThirdDeal);
  // A wrong best must be replaced, not kept because one is already there.
  wrong.best = 1;
  write_level(3, wrong);
  // An unreadable file becomes a fault without stopping the others, and it does not count as
  // unproved.
  write("Level4.json", "{ not json");
  const ProveReport report = prove_level_dir(dir_, 2);
  // Level1 from SetUp is the third level written, next to Level2 and Level3.
  EXPECT_EQ(report.written, 3);
  EXPECT_EQ(report.unproved, 0);
  ASSERT_EQ(report.faults.size(), 1u);
  EXPECT_NE(report.faults[0].find("Level4.json"), std::string::npos);
  for (int n = 1; n <= 3; ++n) {
    const auto level = read_level_file(dir_ / ("Level" + std::to_string(n) + ".json"), nullptr);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->best, proved_shortest(*level)) << n;
    // Without this, a best of 0 on both sides would pass the comparison above.
    EXPECT_GT(level->best, 0) << n;
  }
  // Level4 is the highest number, so removing it leaves no gap in the set.
  fs::remove(dir_ / "Level4.json");
  EXPECT_TRUE(check_level_dir(dir_).ok());
}

TEST_F(BadSet, TheCommandPrintsFaultsAndFails) {
  LevelAsset level = level_of(kGoodDeal);
  level.column[1].ID = 1;
  write_level(2, level);
  const std::string command = std::string(GT_LEVELS_TOOL) + " check " + dir_.string();
  // The pipe carries standard output only, so the faults and the summary must be printed there.
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[256];
  while (fgets(buf, sizeof buf, pipe) != nullptr) out += buf;
  const int status = pclose(pipe);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("Level2.json: tube ID 1 used 2 times\n"), std::string::npos) << out;
  EXPECT_NE(out.find("2 level files checked"), std::string::npos) << out;

  write_level(2, level_of(kOtherDeal));
  pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  // The output is read to its end and dropped: closing the pipe while the tool still writes could
  // make it fail for that reason alone.
  while (fgets(buf, sizeof buf, pipe) != nullptr) {
  }
  EXPECT_EQ(pclose(pipe), 0);

  // The curve names a gap instead of ending there in silence.
  write_level(4, level_of(kThirdDeal));
  // Standard error is joined to the pipe, so the message is found whichever stream it goes to.
  const std::string plot = std::string(GT_LEVELS_TOOL) + " plot " + dir_.string() + " --out " +
                           (dir_ / "curve.png").string() + " 2>&1";
  pipe = popen(plot.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  out.clear();
  while (fgets(buf, sizeof buf, pipe) != nullptr) out += buf;
  EXPECT_NE(pclose(pipe), 0);
  EXPECT_NE(out.find("Level3.json: not found"), std::string::npos) << out;
}

}  // namespace
}  // namespace gt
