// An empty board always says why: a level that cannot be read says so and offers the way on,
// and a level set that cannot be read at all is no end of the levels and resets nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "levels/datacontroll.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {
namespace fs = std::filesystem;

class LevelFault : public GameFixture {
 protected:
  Node* find(const char* name) { return app->scenes().active()->find(name); }
  bool shown(const char* name) { return find(name) && find(name)->active_in_hierarchy(); }
  std::string text(const char* name) { return find(name)->get<Label>()->text(); }
  int stored_level() { return Preferences::main().get_int(Datacontroll::kLevelKey, 0); }
  /// Levels 1..`last` copied from the board tests, then `change` applied to the folder.
  std::string level_folder(int last, const std::string& name = "assets") {
    const fs::path dir = data / name / "Level";
    fs::create_directories(dir);
    for (int n = 1; n <= last; ++n)
      fs::copy_file(fs::path(board_levels()) / "Level" / ("Level" + std::to_string(n) + ".json"),
                    dir / ("Level" + std::to_string(n) + ".json"));
    return (data / name).string();
  }
};

TEST_F(LevelFault, AnUnreadableLevelSaysSoOnTheBoardAndTheWayOnSkipsToTheNextReadable) {
  const std::string assets = level_folder(6);
  std::ofstream(data / "assets/Level/Level3.json") << "{\"column\": [";  // cut short
  fs::remove(data / "assets/Level/Level4.json");
  start(3, assets);
  EXPECT_TRUE(game().columnList.empty());
  ASSERT_TRUE(shown("LevelFault"));
  EXPECT_EQ(text("LevelFaultText"), "Level 3 could not be read");
  EXPECT_EQ(text("LevelText"), "Level 3");
  ASSERT_TRUE(shown("SkipLevelBTN"));
  EXPECT_FALSE(shown("LevelsDone"));

  ASSERT_TRUE(find("SkipLevelBTN")->get<Button>()->click());
  wait(1.f);
  EXPECT_EQ(stored_level(), 5) << "past the missing level 4 too";
  EXPECT_EQ(text("LevelText"), "Level 5");
  EXPECT_FALSE(game().columnList.empty());
  EXPECT_FALSE(shown("LevelFault"));
  EXPECT_TRUE(game()._playing);
}

TEST_F(LevelFault, LevelFilesPastTheLevelCapsAreRefusedUnparsed) {
  struct Case {
    const char* what;
    std::string text;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"past 1 MiB", std::string((1u << 20) + 1, ' '), "more than the 1048576"},
      {"nested past 64", std::string(1u << 20, '['), "JSON nested deeper than 64 at byte 65"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder of its own: the game keeps the levels of a folder it has read.
    const std::string assets = level_folder(2, c.what);
    std::ofstream(fs::path(assets) / "Level/Level2.json", std::ios::binary) << c.text;
    start(2, assets);
    EXPECT_EQ(text("LevelFaultText"), "Level 2 could not be read");
    bool named = false;
    for (const std::string& line : texts(startup_log, "error"))
      named = named || line.find(c.logged) != std::string::npos;
    EXPECT_TRUE(named) << c.logged;
    app.reset();
  }
}

TEST_F(LevelFault, TheLastLevelUnreadableOffersNoWayOnButIsNoEndOfTheLevels) {
  const std::string assets = level_folder(3);
  std::ofstream(data / "assets/Level/Level3.json") << "[]";
  start(3, assets);
  ASSERT_TRUE(shown("LevelFault"));
  EXPECT_EQ(text("LevelFaultText"), "Level 3 could not be read");
  EXPECT_FALSE(shown("SkipLevelBTN"));
  EXPECT_FALSE(shown("LevelsDone"));
  EXPECT_EQ(stored_level(), 3);
}

TEST_F(LevelFault, NoReadableLevelsResetNothingAndTheStoredLevelComesBackWithThem) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& assets)> make;
  };
  const std::vector<Case> cases = {
      {"no assets folder", [](const fs::path&) {}},
      {"an empty Level folder", [](const fs::path& a) { fs::create_directories(a / "Level"); }},
      {"no level file in it", [](const fs::path& a) {
         fs::create_directories(a / "Level");
         std::ofstream(a / "Level/README.md") << "levels go here";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path assets = data / (std::string("empty-") + c.what);
    c.make(assets);
    start(50, assets.string());
    ASSERT_TRUE(shown("LevelFault"));
    EXPECT_EQ(text("LevelFaultText"), "No level could be read");
    EXPECT_FALSE(shown("SkipLevelBTN"));
    EXPECT_FALSE(shown("LevelsDone")) << "no reset is offered";
    EXPECT_NE(text("PopupText"), "All levels done!");
    EXPECT_EQ(text("LevelText"), "Level 50");
    wait(3.f);
    EXPECT_EQ(stored_level(), 50);
    app.reset();
  }
  // The levels are back: so is level 50 (the board tests have 9 levels, so: all done).
  start(0);
  EXPECT_EQ(stored_level(), 50);
  EXPECT_TRUE(shown("LevelsDone")) << "a readable set that really ends below the stored level";
  EXPECT_FALSE(shown("LevelFault"));
}

// Where no board stands an aid, undo or restart has nothing to act on: its button is dimmed and
// refuses a tap (so no advert is watched for nothing). The board's return unlocks them.
TEST_F(LevelFault, WithoutABoardItsButtonsAreLockedAndComeBackWithIt) {
  struct Case {
    const char* what;
    int level;
    bool unreadable;
  };
  for (Case c : {Case{"an unreadable level", 3, true}, Case{"past the last level", 10, false}}) {
    SCOPED_TRACE(c.what);
    const std::string assets = level_folder(9, c.what);
    if (c.unreadable) std::ofstream(fs::path(assets) / "Level/Level3.json") << "{\"column\": [";
    start(c.level, assets);
    wait(3.f);
    ASSERT_TRUE(game().columnList.empty());
    for (const char* aid : {"HintBTN", "OpenRemoveBallTable", "AddcolumnBTN", "ReturnBTN", "ResetBTN"}) {
      Button* b = find(aid)->get<Button>();
      EXPECT_FALSE(b->interactable()) << aid;
      EXPECT_FALSE(b->click()) << aid;
    }
    ASSERT_TRUE(find(c.unreadable ? "SkipLevelBTN" : "ResetALlLevel")->get<Button>()->click());
    wait(1.f);
    ASSERT_FALSE(game().columnList.empty());
    // (Level 1's tutorial keeps restart hidden until it is taught: it is checked where shown.)
    for (const char* aid : {"HintBTN", "OpenRemoveBallTable", "AddcolumnBTN", "ReturnBTN", "ResetBTN"})
      if (find(aid)->active_in_hierarchy()) {
        EXPECT_TRUE(find(aid)->get<Button>()->interactable()) << aid;
      }
    EXPECT_EQ(find("ResetBTN")->active_in_hierarchy(), c.unreadable);
    app.reset();
  }
}

}  // namespace
}  // namespace gt::test
