#include <gtest/gtest.h>
#include <sqlite3.h>

#include "levels/datacontroll.h"
#include "board/layout3d.h"
#include "levels/level_library.h"
#include "board/object_pooler.h"
#include "panels/infomation_panel.h"
#include "platform/assets/asset_loader.h"
#include "platform/ui/label.h"
#include "scenes/gameplay_scene.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

class LevelBuild : public GameFixture {};

TEST_F(LevelBuild, RowsFollowTheTubeCount) {
  struct Case {
    int level;
    std::size_t tubes;
    int row1_capacity;
  };
  // Fixture levels 1..6 hold 4, 5, 9, 11, 8 and 10 tubes.
  const Case cases[] = {{1, 4, 4}, {2, 5, 3}, {5, 8, 4}, {3, 9, 5}, {6, 10, 5}, {4, 11, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    start(c.level);
    ASSERT_EQ(game().columnList.size(), c.tubes);
    Node& row1 = game().row1->node();
    Node& row2 = game().row2->node();
    for (Column* t : game().columnList) {
      Node* want = t->ID > c.row1_capacity ? &row2 : &row1;
      EXPECT_EQ(t->node().parent(), want) << "tube " << t->ID;
    }
    EXPECT_EQ(row2.active_self(), c.tubes > 4);
    const float row1_y = row1.transform().local_position().y;
    if (c.tubes <= 4)
      EXPECT_EQ(row1_y, 0.f);
    else
      EXPECT_EQ(row1_y, game().LocalPosRow1.y);
    float spacing = row1.child_count() > 5 ? 0.4f : 0.5f;
    EXPECT_FLOAT_EQ(row1.get<Layout3d>()->spacing, spacing);
    EXPECT_TRUE(game()._playing);
    EXPECT_EQ(InfomationPanel::instance->LevelText->text(), "Level " + std::to_string(c.level));
    app.reset();
  }
}

TEST_F(LevelBuild, BallsStandInTheirBuildSlots) {
  start(1);
  Column* t = tube(1);
  ASSERT_EQ(balls(1), (std::vector<int>{1, 1, 1, 2}));
  const glm::vec3 ref = t->RebornPos->local_position();
  for (std::size_t i = 0; i < t->balls.size(); ++i) {
    glm::vec3 p = t->balls[i]->transform().local_position();
    EXPECT_NEAR(p.y, ref.y - 0.2f + 0.27f * static_cast<float>(i), 1e-5f);
    EXPECT_EQ(p.x, 0.f);
    EXPECT_EQ(t->balls[i]->IDcolumn, 1);
    EXPECT_EQ(t->balls[i]->node().parent(), &t->node());
  }
  EXPECT_FALSE(t->_allBallsame());
  EXPECT_TRUE(tube(3)->_allBallsame()) << "an empty tube counts as done";
}

TEST_F(LevelBuild, FreshInstallStartsAtLevelOneAndLogsItOnce) {
  start(0);
  EXPECT_EQ(Datacontroll::instance->Level(), 1);
  EXPECT_EQ(event_names(), std::vector<std::string>{"level_1"});
  EXPECT_EQ(game().columnList.size(), 4u);
}

TEST_F(LevelBuild, LevelEventsStopAtFiveHundred) {
  start(1);
  analytics().take_events();
  Datacontroll::instance->set_Level(499);
  Datacontroll::instance->set_Level(500);
  EXPECT_EQ(Preferences::main().get_int("jsud", 0), 500);
  auto events = analytics().take_events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0], (AnalyticsEvent{"level_499", "level", 1}));
}

TEST_F(LevelBuild, DataTheBoardCannotPlayGivesOneErrorAndAnEmptyBoard) {
  struct Case {
    int level;
    const char* file;
    const char* problem;
  };
  const Case cases[] = {{7, "Level7.json", "first tube is complete"},
                        {8, "Level8.json", "percentGiftTheme: missing"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    start(c.level);
    auto errors = texts(startup_log, "error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(c.file), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.problem), std::string::npos) << errors[0];
    EXPECT_TRUE(game().columnList.empty());
    EXPECT_TRUE(game()._playing);
    frames(5);
    app.reset();
  }
}

// The pools are made before the level files are read: they hold what any level can put on
// the board, so the largest shipped board is built whole from them.
TEST_F(LevelBuild, ThePoolsHoldTheLargestBoardWithoutWaitingForTheLevelFiles) {
  start(1802, GT_ASSETS_DIR);
  EXPECT_EQ(ObjectPooler::Instance->pooled("column").size(), static_cast<std::size_t>(kPooledTubes));
  EXPECT_EQ(ObjectPooler::Instance->pooled("ball").size(), static_cast<std::size_t>(kPooledBalls));
  EXPECT_EQ(game().MaxLevel, 2000) << "the count comes from the folder's listing";
  ASSERT_EQ(game().columnList.size(), 14u);
  std::size_t balls = 0;
  for (Column* c : game().columnList) balls += c->balls.size();
  EXPECT_EQ(balls, 48u);
  game().levels->wait();
  EXPECT_LE(game().levels->max_tubes() + 1, kPooledTubes);
  EXPECT_LE(game().levels->max_balls(), kPooledBalls);
}

TEST_F(LevelBuild, PastTheLastLevelTheBoardIsEmpty) {
  start(10);
  EXPECT_EQ(game().MaxLevel, 9);
  EXPECT_TRUE(game().columnList.empty());
  EXPECT_EQ(InfomationPanel::instance->LevelText->text(), "Level 10");
}

}  // namespace
}  // namespace gt::test

namespace gt::test {
namespace {

class LastLevel : public GameFixture {};

TEST_F(LastLevel, WinningTheLastLevelStoresTheNextAndBuildsAnEmptyBoard) {
  start(9);  // the last fixture level: the same deal as level 1
  ASSERT_EQ(game().MaxLevel, 9);
  Preferences::main().set_int("rated", 1);  // level 10 would ask for a rating and pause play
  move(1, 3);
  move(2, 1);
  move(2, 3);
  move(2, 3);
  move(2, 3);
  EXPECT_FALSE(game()._playing);
  EXPECT_EQ(Preferences::main().get_int("jsud", 0), 10);
  game().NextLevel();
  EXPECT_TRUE(game().columnList.empty());
  EXPECT_TRUE(game()._playing);
  EXPECT_EQ(InfomationPanel::instance->LevelText->text(), "Level 10");
}

}  // namespace
}  // namespace gt::test

namespace gt::test {
namespace {

class StoredLevel : public GameFixture {
 protected:
  // Writes the raw row of the level key (type 1 = integer, 3 = text) as another program or a
  // hand edit might have left it.
  void store_raw(const std::string& sql_value, int type) {
    {
      auto prefs = Preferences::open(data.path());
      prefs->set_int("jsud", 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    const std::string sql = "UPDATE prefs SET type = " + std::to_string(type) +
                            ", value = " + sql_value + " WHERE key = 'jsud'";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
};

TEST_F(StoredLevel, AValueThatIsNoLevelNumberIsToldAndPlaysLevelOne) {
  struct Case {
    const char* what;
    std::string value;
    int type;
    const char* shown;
  };
  const Case cases[] = {{"text", "'seven'", 3, "text \"seven\""},
                        {"past 32 bits", "4294967296", 1, "integer 4294967296"},
                        {"a float", "2.5", 2, "float 2.5"},
                        {"negative", "-5", 1, "integer -5"},
                        {"zero", "0", 1, "integer 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store_raw(c.value, c.type);
    start(0);
    const auto warnings = texts(startup_log, "warning");
    bool told = false;
    for (const std::string& w : warnings)
      told = told || (w.find("Stored level \"jsud\" holds " + std::string(c.shown)) != std::string::npos &&
                      w.find("level 1") != std::string::npos);
    EXPECT_TRUE(told) << testing::PrintToString(warnings);
    EXPECT_EQ(Preferences::main().get_int("jsud", 0), 1);
    EXPECT_EQ(game().columnList.size(), 4u) << "level 1 is on the board";
    app.reset();
  }
}

TEST_F(StoredLevel, ANegativeLevelWrittenDuringPlayIsLevelOneAtTheNextBuild) {
  start(3);
  Preferences::main().set_int("jsud", -5);
  game().Runlevel();
  EXPECT_EQ(Preferences::main().get_int("jsud", 0), 1);
  EXPECT_EQ(game().columnList.size(), 4u);
  EXPECT_EQ(log_texts("warning").size(), 1u);
}

TEST_F(StoredLevel, PastTheLastLevelAndMissingAssetsAreTold) {
  start(10);
  bool told = false;
  for (const std::string& line : texts(startup_log, "info"))
    told = told || line.find("level 10 is past the last level (9) in " + board_levels()) != std::string::npos;
  EXPECT_TRUE(told);
  app.reset();

  start(1, (data / "no-such-assets").string());
  const auto errors = texts(startup_log, "error");
  ASSERT_GE(errors.size(), 2u) << testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("--assets " + (data / "no-such-assets").string() + ": no such folder"),
            std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("no folder " + (data / "no-such-assets" / "Level").string()),
            std::string::npos) << errors[1];
}

TEST_F(StoredLevel, WithoutAnAssetsOptionEveryPlaceLookedInIsNamed) {
  AppOptions options;
  options.headless = true;
  options.data_dir = data.path().string();
  options.source_assets_dir = (data / "source-assets").string();
  options.scene = "GamePlay";
  Log::capture().take();
  app = std::make_unique<App>(options, make_game_setup());
  const auto errors = log_texts("error");
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  EXPECT_NE(errors[0].find("No assets folder found"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(options.source_assets_dir), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("--assets DIR"), std::string::npos) << errors[0];
}

class LevelLibraryHandOver : public GameFixture {};

TEST_F(LevelLibraryHandOver, ALevelOnTheBoardOutlivesAChangeOfAssetsFolder) {
  start(1);
  ASSERT_NE(game().Level, nullptr);
  const std::size_t tubes = game().Level->column.size();
  AssetLoader::main().set_root(GT_ASSETS_DIR);
  ASSERT_NE(&LevelLibrary::main(), game().levels.get()) << "the folder's library was read anew";
  EXPECT_EQ(game().Level->column.size(), tubes) << "the board's level is still there to read";
  game().Runlevel();
  EXPECT_EQ(game().columnList.size(), tubes) << "builds keep reading the library they were given";
}

}  // namespace
}  // namespace gt::test
