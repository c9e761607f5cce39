/*
 * Feeds argument lists through the shared option parser with the game's own options attached. An
 * empty result means the launch goes on, and a value is the code to exit with, so a plain truth
 * test on the result tells the two apart.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/game_options.h"

namespace gt {
namespace {

std::optional<int> parse(std::vector<std::string> args, AppOptions& out, GameOptions& game) {
  // The program name goes in before the pointers are collected, because an insertion afterwards
  // could move the strings they point to.
  args.insert(args.begin(), "glasstubes");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return parse_app_options(static_cast<int>(argv.size()), argv.data(), out, game_command_line(game));
}

TEST(GameCommandLine, HelpListsTheOptionsTheKeysAndTheDriverCommands) {
  AppOptions o;
  GameOptions game;
  testing::internal::CaptureStdout();
  auto code = parse({"--help"}, o, game);
  const std::string help = testing::internal::GetCapturedStdout();
  ASSERT_EQ(code, 0);
  for (const char* item : {"Glass Tubes: sort the coloured balls", "--headless", "--window", "--data-dir",
                           "--level", "--autoplay", "--dev", "--write-icon", "--icon-size", "Ctrl+Z", "Backspace",
                           "Escape", "F11", "Mouse wheel", "key NAME", "tap-tube ID", "state"})
    EXPECT_NE(help.find(item), std::string::npos) << item;
}

TEST(GameCommandLine, TheGamesOptionsReachTheGame) {
  AppOptions o, p;
  GameOptions given, absent;
  // One parse fills both structures: --seed lands in the application's options and the others in
  // the game's.
  ASSERT_FALSE(parse({"--level", "1802", "--autoplay", "--dev", "--write-icon", "icon.png", "--icon-size", "512",
                      "--seed", "4"},
                     o, given));
  EXPECT_EQ(given.level, 1802);
  EXPECT_TRUE(given.autoplay);
  EXPECT_TRUE(given.dev);
  EXPECT_EQ(given.write_icon, "icon.png");
  EXPECT_EQ(given.icon_size, 512);
  EXPECT_EQ(o.seed, 4u);
  ASSERT_FALSE(parse({}, p, absent));
  EXPECT_EQ(absent.level, std::nullopt);
  EXPECT_FALSE(absent.autoplay || absent.dev);
  EXPECT_EQ(absent.icon_size, 256);
  // The icon's side stays within what the build and the browser ask for.
  GameOptions small;
  // Captured and dropped, to keep anything the refusal prints out of the test output.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(parse({"--icon-size", "8"}, p, small));
  testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace gt
