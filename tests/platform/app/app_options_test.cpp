#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/app_options.h"

namespace gt {
namespace {

std::optional<int> parse(std::vector<std::string> args, AppOptions& out) {
  args.insert(args.begin(), "glasstubes");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  return parse_app_options(static_cast<int>(argv.size()), argv.data(), out);
}

TEST(AppOptions, HelpListsTheOptionsTheKeysAndTheDriverCommands) {
  AppOptions o;
  testing::internal::CaptureStdout();
  auto code = parse({"--help"}, o);
  const std::string help = testing::internal::GetCapturedStdout();
  ASSERT_EQ(code, 0);
  for (const char* item : {"--headless", "--window", "--data-dir", "--write-icon", "Ctrl+Z", "Backspace",
                           "Escape", "F11", "Mouse wheel", "key NAME", "tap-tube ID", "state"})
    EXPECT_NE(help.find(item), std::string::npos) << item;
  // Without --window the stored size wins, so the help may not promise a fixed default.
  EXPECT_EQ(help.find("default 540x960"), std::string::npos);
  EXPECT_NE(help.find("size and place it had when last closed"), std::string::npos);
}

TEST(AppOptions, AWindowSizeOnTheCommandLineOverridesTheStoredOne) {
  AppOptions given, not_given;
  ASSERT_FALSE(parse({"--window", "800x600"}, given));
  ASSERT_FALSE(parse({}, not_given));
  EXPECT_TRUE(given.window_given);
  EXPECT_EQ(given.window, glm::ivec2(800, 600));
  EXPECT_FALSE(not_given.window_given);
}

}  // namespace
}  // namespace gt
