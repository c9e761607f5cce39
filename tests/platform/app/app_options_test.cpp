/*
 * Checks how one parse of the command line fills both AppOptions and a game's own options. The
 * parse helper builds an argv from strings and passes it on with the game's GameCommandLine. An
 * empty result means the program goes on; a value is the exit code to end with, 0 after the help
 * and non-zero after a refusal. Game registers its fields in its constructor, and a parse writes
 * straight into them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/app_options.h"

namespace gt {
namespace {

// args is taken by value because argv needs writable text and a program name in front. The
// pointers are collected after the insert, which may move the strings, and stay good until the
// return because args owns the text.
std::optional<int> parse(std::vector<std::string> args, AppOptions& out, const GameCommandLine& game = {}) {
  args.insert(args.begin(), "glasstubes");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return parse_app_options(static_cast<int>(argv.size()), argv.data(), out, game);
}

TEST(AppOptions, AWindowSizeOnTheCommandLineOverridesTheStoredOne) {
  AppOptions given, not_given;
  ASSERT_FALSE(parse({"--window", "800x600"}, given));
  ASSERT_FALSE(parse({}, not_given));
  // The flag, not the size, tells a typed window from a default one, so a stored size can still
  // win when nothing was typed.
  EXPECT_TRUE(given.window_given);
  EXPECT_EQ(given.window, glm::ivec2(800, 600));
  EXPECT_FALSE(not_given.window_given);
}

// A game's own options, as a game adds them.
struct Game {
  bool loud = false;
  std::string file;
  std::optional<int> round;
  int side = 64;
  std::string colour;
  // The options registered below point back at this object's fields, so a copied Game would hold a
  // cli that still writes into the first one.
  GameCommandLine cli;
  Game() {
    cli.description = "A game of tests.";
    cli.footer = "Keys: none at all.";
    cli.flag("--loud", loud, "Make noise");
    cli.text("--file", file, "Write here");
    // The optional keeps "not given" apart from any number, where side below uses its initial
    // value for that.
    cli.decimal("--round", round, 1, 99, "Start at this round");
    cli.number("--side", side, 16, 128, "Side in pixels");
    // The handler returns what was expected, or an empty string to accept. It stores the text
    // after the check, so a refused value leaves colour alone.
    cli.value("--colour", "red or blue", [this](const std::string& text) -> std::string {
      if (text != "red" && text != "blue") return "expected red or blue";
      colour = text;
      return {};
    });
  }
};

TEST(AppOptions, TheHelpShowsTheEnginesOptionsThenTheGamesWithItsDescriptionAndFooter) {
  Game game;
  AppOptions o;
  testing::internal::CaptureStdout();
  auto code = parse({"--help"}, o, game.cli);
  const std::string help = testing::internal::GetCapturedStdout();
  ASSERT_EQ(code, 0);
  for (const char* item : {"A game of tests.", "--headless", "--window", "--data-dir", "--loud", "--colour",
                           "Start at this round", "Keys: none at all."})
    EXPECT_NE(help.find(item), std::string::npos) << item;
  // find gives positions, so a smaller one means earlier in the text.
  EXPECT_LT(help.find("--frames"), help.find("--loud")) << "the game's options follow the engine's";
  EXPECT_LT(help.find("--colour"), help.find("Keys: none at all."));
  // Without --window the stored size wins, so the help may not promise a fixed default.
  EXPECT_EQ(help.find("default 540x960"), std::string::npos);
  EXPECT_NE(help.find("size and place it had when last closed"), std::string::npos);
}

TEST(AppOptions, TheGamesOptionsWriteTheirFieldsOnlyWhenGiven) {
  Game given, absent;
  AppOptions o, p;
  ASSERT_FALSE(parse({"--loud", "--file", "out.png", "--round", "42", "--side", "100", "--colour", "blue",
                      "--headless"},
                     o, given.cli));
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(given.loud);
  EXPECT_EQ(given.file, "out.png");
  EXPECT_EQ(given.round, 42);
  EXPECT_EQ(given.side, 100);
  EXPECT_EQ(given.colour, "blue");
  ASSERT_FALSE(parse({}, p, absent.cli));
  EXPECT_FALSE(absent.loud);
  // An absent option neither clears nor resets its field: round stays empty and side keeps its 64.
  EXPECT_EQ(absent.round, std::nullopt);
  EXPECT_EQ(absent.side, 64);
  EXPECT_EQ(absent.colour, "");
}

TEST(AppOptions, AGameOptionsRefusalEndsTheProgramAndSaysWhatWasExpected) {
  struct Case {
    std::vector<std::string> args;
    const char* said;  // on standard error; empty where the option library speaks
  };
  // --round is strict about form as well as range. 0 and 100 lie just outside 1 to 99, while +5
  // and 0x10 would name numbers inside it but are not plain decimal digits.
  const Case cases[] = {
      {{"--round", "0"}, "--round: expected a decimal number from 1 to 99, got \"0\""},
      {{"--round", "100"}, "--round: expected a decimal number from 1 to 99, got \"100\""},
      {{"--round", "+5"}, "--round: expected a decimal number from 1 to 99, got \"+5\""},
      {{"--round", "0x10"}, "--round: expected a decimal number from 1 to 99, got \"0x10\""},
      {{"--round", ""}, "--round: expected a decimal number from 1 to 99, got \"\""},
      {{"--colour", "green"}, "--colour: expected red or blue, got \"green\""},
      {{"--side", "8"}, ""},
      {{"--side", "many"}, ""},
  };
  for (const Case& c : cases) {
    // A new Game for each case keeps a value stored by one from being mistaken for the result of
    // the next.
    Game game;
    AppOptions o;
    testing::internal::CaptureStderr();
    const auto code = parse(c.args, o, game.cli);
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(code) << c.args[0] << " " << c.args[1];
    EXPECT_NE(*code, 0) << c.args[1];
    if (*c.said) {
      EXPECT_NE(err.find(c.said), std::string::npos) << err;
    }
    EXPECT_EQ(game.round, std::nullopt) << c.args[1];
    EXPECT_EQ(game.colour, "") << c.args[1];
  }
}

}  // namespace
}  // namespace gt
