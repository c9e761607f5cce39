/*
 * The tests run the game with its level test tools switched on and work them by the names of their
 * buttons. They cover the check that reports faults of the board in a panel, the step to the next
 * level and the field that takes a level number. Setting a number and building its level are
 * separate: the number is stored first, and the board changes only with the next build.
 */
#include <gtest/gtest.h>

#include "panels/choise_lv.h"
#include "panels/dev_report_panel.h"
#include "panels/infomation_panel.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_router.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

// tests/board/aid_levels: 1 = a sound level; 7 = two tubes numbered 3; 8 = colours 1..4 of four
// balls and colour 5 of three, in tube 1.
class TestTools : public GameFixture {
 protected:
  // --dev: the faulty levels 7 and 8 are built for the tools to inspect (refused in play).
  void start_tools(int level) {
    // Set before start, so the game is built with the tools and accepts the faulty levels.
    dev = true;
    start(level, std::string(GT_SOURCE_DIR) + "/tests/board/aid_levels");
  }
  // The result of find is used without a check, so the name must exist in the active scene.
  Node& node(const char* name) { return *app->scenes().active()->find(name); }
  // The frame afterwards lets the click take effect before the caller looks. A failed assertion
  // here ends only this helper; the test itself runs on.
  void press(const char* name) {
    ASSERT_EQ(UiRouter::main().click(name), UiCommand::kDone) << name;
    frames(1);
  }
  std::string report() { return TestLevel::instance->Report->text(); }
  bool report_shown() { return node("TestLevel").active_in_hierarchy(); }
  int stored_level() { return Preferences::main().get_int("jsud", 0); }
  void type(const char* text) {
    ASSERT_EQ(UiRouter::main().set_text("Input", text), UiCommand::kDone);
  }
};

TEST_F(TestTools, TheCheckReportsEveryFaultOnALineAndHidesAfterFiveSeconds) {
  struct Case {
    int level;
    const char* report;
  };
  const Case cases[] = {
      {1, "No faults found"},
      {7, "tube id 3 is used by more than one tube"},
      {8, "colour 5: 3 balls, a tube holds 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    start_tools(c.level);
    EXPECT_FALSE(report_shown()) << "hidden when the scene starts";
    press("TestLevelRun");
    EXPECT_TRUE(report_shown());
    EXPECT_EQ(report(), c.report);
    EXPECT_EQ(TestLevel::instance->Title->text(), "Level " + std::to_string(c.level) + " check");
    // The two waits close in on the five seconds from both sides: the report still stands after
    // 4.5 s and is gone after 5.1 s.
    wait(4.5f);
    EXPECT_TRUE(report_shown());
    wait(0.6f);
    EXPECT_FALSE(report_shown());
    // Ends this game before the next case starts another one.
    app.reset();
  }
}

TEST_F(TestTools, ALiftedBallLeavesItsColourShortAndANewerReportKeepsItsFullTime) {
  start_tools(1);  // [1112] [2221] [] []
  tap_tube(1);     // a 2 in the air
  press("TestLevelRun");
  // The check counts the balls that lie in tubes. Colour 2 has four, and the one in the air is
  // missing from the count.
  EXPECT_EQ(report(), "colour 2: 3 balls, a tube holds 4");
  wait(3.f);
  tap_tube(1);  // back home
  press("TestLevelRun");
  EXPECT_EQ(report(), "No faults found");
  // Six seconds have now passed since the first report but only three since the second. If the
  // first timer still ran, it would have closed the panel after five.
  wait(3.f);
  EXPECT_TRUE(report_shown()) << "the first report's timer leaves the second alone";
  press("CloseTestLevel");
  EXPECT_FALSE(report_shown());
}

TEST_F(TestTools, NextLevelStoresTheNumberAfterAndRebuilds) {
  start_tools(1);
  press("testlv");
  EXPECT_EQ(stored_level(), 2);
  EXPECT_EQ(game().columnList.size(), 9u) << "level 2 on the board";
  EXPECT_EQ(InfomationPanel::instance->LevelText->text(), "Level 2");
}

TEST_F(TestTools, ATypedNumberIsStoredForTheNextBuildAndAnythingElseIsRefused) {
  start_tools(1);
  type("abc");
  press("ChoiseLv");
  // A refused text must leave the stored level as it was.
  EXPECT_EQ(stored_level(), 1);
  EXPECT_TRUE(report_shown()) << "the refusal is shown";
  EXPECT_EQ(report(), "\"abc\" is not a level number (1 to 2147483647)");

  type("3");
  press("ChoiseLv");
  EXPECT_EQ(stored_level(), 3);
  EXPECT_EQ(InfomationPanel::instance->LevelText->text(), "Level 1") << "the board stays until a build";
  EXPECT_EQ(game().columnList.size(), 4u);
  // The restart builds the stored level, so this is where the typed 3 reaches the board.
  game().ResetLevel();
  frames(1);
  EXPECT_EQ(InfomationPanel::instance->LevelText->text(), "Level 3");
  EXPECT_EQ(game().columnList.size(), 6u);

  type("15");
  press("ChoiseLv");
  EXPECT_EQ(stored_level(), 15);
}

// Spaces around the number are allowed, but a sign, a fraction or further letters are not. The
// upper bound is tried on both sides: 2147483647 is the largest 32-bit int, and one more must give
// nothing rather than wrap round.
TEST_F(TestTools, LevelNumbersAreWholeNumbersFromOneToTheLargestInt) {
  struct Case {
    const char* text;
    std::optional<int32_t> level;
  };
  const Case cases[] = {{"15", 15},          {" 7 ", 7},         {"1", 1},
                        {"2147483647", 2147483647},              {"2147483648", std::nullopt},
                        {"0", std::nullopt}, {"-3", std::nullopt}, {"+3", std::nullopt},
                        {"", std::nullopt},  {"12a", std::nullopt}, {"1.5", std::nullopt},
                        {"abc", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ChoiseLv::parse_level(c.text), c.level) << '"' << c.text << '"';
}

TEST_F(TestTools, TypingIntoTheFieldKeepsTheKeysOffTheBoard) {
  start_tools(1);
  // A real tap on the middle of the field, not a router command, because the focus it gives is
  // what the test is about.
  const glm::vec2 at = node("Input").get<Image>()->screen_rect().center();
  app->tap(at.x, at.y);
  auto* field = node("Input").get<InputField>();
  ASSERT_TRUE(field->has_focus());
  Input::main().inject_key('1');
  // Key and text arrive in the same frame. The 2 goes into the field, and the line break ends the
  // entry, which stores the level and lets the focus go.
  Input::main().inject_text("2\n");
  frames(1);
  EXPECT_FALSE(game().board.lifted()) << "the key 1 did not tap tube 1";
  EXPECT_EQ(field->text(), "2");
  EXPECT_FALSE(field->has_focus());
  EXPECT_EQ(stored_level(), 2) << "Return sets the level";
  press("CloseTestLevel");  // keys wait while a panel is open
  Input::main().inject_key('1');
  frames(1);
  EXPECT_TRUE(game().board.lifted()) << "with the field let go, keys play again";
}

}  // namespace
}  // namespace gt::test
