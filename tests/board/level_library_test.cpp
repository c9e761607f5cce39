/*
 * Each test writes numbered level files into a scratch folder, builds a LevelLibrary on the folder
 * above it and compares the count, the pool sizes, the result of find and the captured error lines
 * with what the files deserve. Faults come at two moments: file faults are logged as the library
 * reads the folder, content faults when find is asked for the level. The tests therefore drain the
 * log between the steps, so that each check sees only the lines of its own step. The last test
 * compares a background read with a read at once over the same folder.
 */
#include "levels/level_library.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "support/scratch_dir.h"

namespace gt {
namespace {
namespace fs = std::filesystem;

// A sound four-tube level (the first fixture level) and text in the file form around a deal.
const char* kSound = R"({"Gold": 0, "percent150G": 50, "percentGiftTheme": 0, "column": [
  {"ID": 1, "balls": [{"ID": 1}, {"ID": 1}, {"ID": 1}, {"ID": 2}]},
  {"ID": 2, "balls": [{"ID": 2}, {"ID": 2}, {"ID": 2}, {"ID": 1}]},
  {"ID": 3, "balls": []}, {"ID": 4, "balls": []}]})";

// Wraps a list of tubes in the same header fields as kSound, so a fault reported for the result
// comes from the tubes and not from the text around them.
std::string level_text(const std::string& columns) {
  return R"({"Gold": 0, "percent150G": 50, "percentGiftTheme": 0, "column": [)" + columns + "]}";
}

// The fixture captures the log in memory and gives each test its own folder, so exact counts of
// error lines can be expected.
class LevelLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::init(LogOptions{.level = LogLevel::Info, .console = false, .capture = true});
    // Entries left by an earlier test in the same process would otherwise be counted by the first
    // call of errors().
    Log::capture().clear();
    // The folder has to exist before put, which does not check its stream: without the folder
    // nothing would be written and no test would say why.
    fs::create_directories(dir);
  }
  // Puts the default log options back, so the capture settings do not carry over into other tests.
  void TearDown() override { Log::init(LogOptions{}); }
  void put(int n, const std::string& text) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a library is built on it.
    std::ofstream(dir / ("Level" + std::to_string(n) + ".json"), std::ios::binary) << text;
  }
  // Taking the entries empties the capture, so a call returns only the errors logged since the one
  // before. Entries of other levels are dropped on the way and cannot be looked at afterwards.
  std::vector<std::string> errors() {
    std::vector<std::string> out;
    for (auto& e : Log::capture().take())
      if (e.level == "error") out.push_back(e.text);
    return out;
  }
  static bool any_has(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  // The scratch folder must stay the first of these three members: root and dir are initialised
  // from it, in the order of declaration.
  test::ScratchDir scratch;
  fs::path root = scratch.path();
  fs::path dir = scratch / "Level";
};

// Levels 1, 4, 8 and 11 are sound. Each other number up to 11 is broken in its own way or absent,
// and none of them may cost a neighbour its place.
TEST_F(LevelLibraryTest, ABadFileTakesOnlyItsOwnLevelAndNamesItself) {
  put(1, kSound);
  // The text is well-formed JSON, but 1e400 lies beyond the range of a double (about 1.8e308), so
  // the number cannot be read.
  put(2, R"({"Gold": 1e400})");
  put(4, kSound);
  fs::create_directory(dir / "Level5.json");
  // Opening a FIFO for reading normally blocks until a writer comes, so the file type must be
  // checked before the open. A library that skipped that check would hang here rather than fail.
  ASSERT_EQ(mkfifo((dir / "Level6.json").c_str(), 0600), 0);
  fs::create_symlink(dir / "nowhere.json", dir / "Level7.json");
  put(8, kSound);
  put(9, "[]");
  // Level 9 is taken away again and 10 is never written, so the two form one gap. It is told as a
  // range in a single line, while the lone gap at 3 gets the form for one file.
  fs::remove(dir / "Level9.json");
  put(11, kSound);

  LevelLibrary library(root);
  EXPECT_EQ(library.count(), 11) << "the count covers every well-formed name, past the gaps";
  // Draining the load errors here is what lets the loop below expect exactly one line for each
  // find.
  const std::vector<std::string> load = errors();
  EXPECT_TRUE(any_has(load, "Level2.json: unreadable JSON")) << testing::PrintToString(load);
  EXPECT_TRUE(any_has(load, "Level3.json missing in " + dir.string() + " (levels run 1..11)"));
  EXPECT_TRUE(any_has(load, "Level5.json is not a regular file"));
  EXPECT_TRUE(any_has(load, "Level6.json is not a regular file"));
  EXPECT_TRUE(any_has(load, "Level7.json is a link to a missing file"));
  EXPECT_TRUE(any_has(load, "Level9.json to Level10.json missing"));

  for (int n : {1, 4, 8, 11}) EXPECT_NE(library.find(n, kTubeCapacity), nullptr) << n;
  for (int n : {2, 3, 5, 6, 7, 9, 10}) {
    EXPECT_EQ(library.find(n, kTubeCapacity), nullptr) << n;
    const std::vector<std::string> build = errors();
    // An assertion, not an expectation, because the next line reads build[0] and must not run on
    // an empty list.
    ASSERT_EQ(build.size(), 1u) << n;
    EXPECT_NE(build[0].find("Level" + std::to_string(n) + ".json"), std::string::npos) << build[0];
  }
}

// A file that reads well but breaks the level rules still counts as a level. It adds nothing to
// the pool sizes, and its fault is told only when find tries to build it.
TEST_F(LevelLibraryTest, LevelsTheCheckerRefusesAreNotBuiltAndSizeNothing) {
  // The field fault is a part of the expected message, not the whole line.
  struct Case {
    const char* what;
    std::string text;
    const char* fault;
  };
  std::string crowded = R"({"ID": 1, "balls": [)";
  // The comma goes before each ball but the first, so the list stays valid JSON. If this tube were
  // measured before it was checked, max_balls would rise to 5000.
  for (int i = 0; i < 5000; ++i) crowded += std::string(i ? "," : "") + R"({"ID": 1})";
  crowded += R"(]}, {"ID": 2, "balls": []})";
  // Apart from the crowded tube, the deals are sound but for the named fault. In the case of
  // colour 0, for example, colours 0 and 1 have four balls each, so only the ID itself can be
  // refused.
  const std::vector<Case> cases = {
      {"a tube past the capacity", level_text(crowded), "tube 1 holds 5000 balls"},
      {"a tube id used twice", level_text(R"({"ID": 1, "balls": [{"ID": 1}, {"ID": 1}, {"ID": 1}, {"ID": 2}]},
          {"ID": 1, "balls": [{"ID": 2}, {"ID": 2}, {"ID": 2}, {"ID": 1}]}, {"ID": 3, "balls": []})"),
       "tube ID 1 used 2 times"},
      {"a tube in a hidden row", level_text(R"({"ID": 1, "balls": [{"ID": 1}, {"ID": 1}, {"ID": 1}, {"ID": 2}]},
          {"ID": 2, "balls": [{"ID": 2}, {"ID": 2}, {"ID": 2}, {"ID": 1}]}, {"ID": 3, "balls": []},
          {"ID": 99, "balls": []})"),
       "tube ID 99 outside 1..4"},
      {"colour 0", level_text(R"({"ID": 1, "balls": [{"ID": 0}, {"ID": 1}, {"ID": 0}, {"ID": 1}]},
          {"ID": 2, "balls": [{"ID": 1}, {"ID": 0}, {"ID": 1}, {"ID": 0}]}, {"ID": 3, "balls": []})"),
       "colour ID 0 used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from an empty folder keeps the files of the case before out of this one.
    fs::remove_all(dir);
    fs::create_directories(dir);
    put(1, kSound);
    put(2, c.text);
    LevelLibrary library(root);
    EXPECT_TRUE(errors().empty()) << "content faults are told when the level is built";
    EXPECT_EQ(library.count(), 2);
    // The 8 balls and 4 tubes are those of level 1 alone: two tubes of four balls and two empty
    // ones.
    EXPECT_EQ(library.max_balls(), 8) << "the refused level sizes no pool";
    EXPECT_EQ(library.max_tubes(), 4);
    EXPECT_EQ(library.find(2, kTubeCapacity), nullptr);
    const std::vector<std::string> build = errors();
    ASSERT_EQ(build.size(), 1u);
    EXPECT_NE(build[0].find("Level2.json: "), std::string::npos) << build[0];
    EXPECT_NE(build[0].find(c.fault), std::string::npos) << build[0];

    // The level test tools (--dev) get what the board can hold, with a warning; never more.
    const bool holdable = std::string(c.what) != "a tube past the capacity";
    // With the third argument true, a faulty level is built as long as the board can hold it. The
    // expectation is picked by comparing the text in what, so renaming the crowded case there
    // means renaming it above as well.
    EXPECT_EQ(library.find(2, kTubeCapacity, true) != nullptr, holdable);
    bool warned = false;
    // A level that was built must leave a warning and one that was refused an error. One matching
    // entry is enough.
    for (auto& e : Log::capture().take()) warned = warned || e.level == (holdable ? "warning" : "error");
    EXPECT_TRUE(warned);
  }
}

// Three kinds of folder are tried: one that is empty, one that does not exist and one with a file
// number past the limit. Each must log exactly one error.
TEST_F(LevelLibraryTest, AFolderWithoutLevelsSaysWhatWasLookedForAndWhere) {
  LevelLibrary empty(root);
  EXPECT_EQ(empty.count(), 0);
  std::vector<std::string> logged = errors();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("no Level1.json"), std::string::npos) << logged[0];
  EXPECT_NE(logged[0].find(dir.string()), std::string::npos) << logged[0];

  LevelLibrary none(scratch / "elsewhere");
  logged = errors();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("no folder " + (scratch / "elsewhere" / "Level").string()),
            std::string::npos)
      << logged[0];

  // The message expected below names Level100001.json, so kMaxLevels is 100000 and this file is
  // the first one past it. Level 1 is there so that the only thing to report is the stray file.
  put(LevelLibrary::kMaxLevels + 1, kSound);
  put(1, kSound);
  LevelLibrary stray(root);
  EXPECT_EQ(stray.count(), 1) << "a stray huge number does not size the library";
  logged = errors();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("Level100001.json"), std::string::npos) << logged[0];
}


// The game's own library reads in the background: the folder's count and gaps are known and
// told before the constructor returns, a level asked for early is read there and then, and
// once the worker is done the library holds, and the log says, what a read at once does.
TEST_F(LevelLibraryTest, ReadInTheBackgroundItHoldsAndTellsWhatAReadAtOnceDoes) {
  put(1, kSound);
  put(2, R"({"Gold": 1e400})");
  fs::create_directory(dir / "Level5.json");
  put(6, level_text(R"({"ID": 1, "balls": [{"ID": 1}, {"ID": 1}, {"ID": 1}, {"ID": 2}]},
      {"ID": 1, "balls": [{"ID": 2}, {"ID": 2}, {"ID": 2}, {"ID": 1}]}, {"ID": 3, "balls": []})"));
  // Hundreds of sound files give the worker something to do while the test already asks for
  // levels. Before them come one unreadable file, a gap at 3 and 4, a folder named as a level and
  // a tube ID used twice.
  for (int n = 7; n <= 300; ++n) put(n, kSound);
  // Three colours of four balls in five tubes. As the only level with more than four tubes it
  // shows in max_tubes whether the last file was counted.
  put(301, level_text(R"({"ID": 1, "balls": [{"ID": 1}, {"ID": 2}, {"ID": 3}, {"ID": 1}]},
      {"ID": 2, "balls": [{"ID": 2}, {"ID": 3}, {"ID": 1}, {"ID": 2}]}, {"ID": 3, "balls": [{"ID": 3}, {"ID": 1}, {"ID": 2}, {"ID": 3}]},
      {"ID": 4, "balls": []}, {"ID": 5, "balls": []})"));

  std::vector<std::string> at_once_log;
  std::vector<const LevelAsset*> at_once_found;
  LevelLibrary at_once(root);
  at_once_log = errors();
  ASSERT_TRUE(any_has(at_once_log, "Level2.json: unreadable JSON")) << testing::PrintToString(at_once_log);
  for (int n = 1; n <= 301; ++n) at_once_found.push_back(at_once.find(n, kTubeCapacity));
  // Throws away the errors that find logged for levels 2 to 6, so they cannot pass for lines of
  // the background library.
  errors();

  ASSERT_EQ(at_once.max_tubes(), 5) << "the last level is the largest";
  // The last, the first and a middle level are each asked for early, so the result does not hang
  // on the order in which the worker reads.
  for (int first : {301, 1, 150}) {
    SCOPED_TRACE(first);
    LevelLibrary background(root, LevelLibrary::Reading::kInBackground);
    EXPECT_EQ(background.count(), 301) << "known from the listing alone";
    // What the worker has told by now counts too: on a quick worker Level5's fault comes early.
    std::vector<std::string> told = errors();
    EXPECT_TRUE(any_has(told, "Level3.json to Level4.json missing")) << "gaps are told at once";
    // The board's first level does not wait for the other files.
    const LevelAsset* early = background.find(first, kTubeCapacity);
    ASSERT_NE(early, nullptr);
    // The vector starts at level 1, so level 301 sits at index 300.
    EXPECT_EQ(early->column.size(), at_once_found[static_cast<std::size_t>(first - 1)]->column.size());
    // The sizes and the log are only final once the worker is done, so the comparisons below must
    // stay after this call.
    background.wait();
    EXPECT_TRUE(background.complete());
    EXPECT_EQ(background.max_tubes(), at_once.max_tubes());
    EXPECT_EQ(background.max_balls(), at_once.max_balls());
    EXPECT_EQ(background.find(first, kTubeCapacity), early) << "read once, never moved";
    // Joins the lines logged since the first drain to the earlier ones. Only their presence is
    // compared, not their order, because an early find can change which file is read first.
    for (std::string& line : errors()) told.push_back(std::move(line));
    for (const std::string& line : at_once_log) {
      if (line.find("missing in") != std::string::npos) continue;  // the gaps, told above
      EXPECT_TRUE(any_has(told, line)) << line;
    }
    for (int n = 1; n <= 301; ++n) {
      // Levels 2 to 6 are the ones without an asset; both ways of reading must agree on each
      // number.
      const bool built = at_once_found[static_cast<std::size_t>(n - 1)] != nullptr;
      EXPECT_EQ(background.find(n, kTubeCapacity) != nullptr, built) << n;
    }
  }

  // A library dropped while it reads stops its worker.
  for (int n = 302; n <= 3000; ++n) put(n, kSound);
  { LevelLibrary dropped(root, LevelLibrary::Reading::kInBackground); }
  // Nothing is checked after the drop: the test passes by the destructor returning while thousands
  // of files may still be unread. The lines it logged are thrown away.
  errors();
}

}  // namespace
}  // namespace gt
