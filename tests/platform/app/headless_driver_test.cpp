/*
 * Checks a driver that runs a script line by line: the first word picks a command and the rest are
 * its arguments. A command returns an empty string for success or a text saying what was wrong,
 * and run counts the failures and carries on. Named fields fill one JSON state object.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/app/headless_driver.h"
#include "platform/log/log.h"

namespace gt {
namespace {

TEST(HeadlessDriverTest, SplitsWordsAndDropsComments) {
  EXPECT_EQ(HeadlessDriver::split("  tap  10\t20 # a comment"),
            (std::vector<std::string>{"tap", "10", "20"}));
  EXPECT_TRUE(HeadlessDriver::split("# only a comment").empty());
  // The carriage return counts as blank, so a script with Windows line endings gains no extra
  // word.
  EXPECT_TRUE(HeadlessDriver::split("   \r").empty());
}

TEST(HeadlessDriverTest, BadLinesLogOneErrorNamingTheLineAndTheDriverGoesOn) {
  std::ostringstream out;
  HeadlessDriver driver(out);
  int frames = 0;
  driver.add_command("frames", "frames N", [&](std::span<const std::string> a) -> std::string {
    int n = 0;
    // Returning before frames is touched keeps a bad line from changing the total.
    if (a.size() != 1 || !parse_int(a[0], n)) return "expected a frame count";
    frames += n;
    return {};
  });
  driver.add_command("quit", "quit", [&](std::span<const std::string>) -> std::string {
    driver.request_quit();
    return {};
  });
  std::istringstream script("frames 2\nfly away\nframes two\nframes 3\nquit\nframes 100\n");
  Log::capture().take();
  EXPECT_EQ(driver.run(script), 2);
  EXPECT_EQ(frames, 5) << "good lines around the bad ones still run; nothing after quit";
  auto log = Log::capture().take();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].level, "error");
  EXPECT_NE(log[0].text.find("line 2"), std::string::npos);
  EXPECT_NE(log[0].text.find("fly away"), std::string::npos);
  EXPECT_NE(log[1].text.find("line 3"), std::string::npos);
  EXPECT_NE(log[1].text.find("frames N"), std::string::npos) << "the error shows the usage";
}

TEST(HeadlessDriverTest, StateHoldsEveryField) {
  std::ostringstream out;
  HeadlessDriver driver(out);
  driver.add_field("frame", [](Json& v) { v = 3; });
  driver.add_field("scene", [](Json& v) { v = "A"; });
  driver.add_field("frame", [](Json& v) { v = 4; });  // replaces
  Json state = driver.state();
  EXPECT_EQ(state, (Json{{"frame", 4}, {"scene", "A"}}));
}

TEST(HeadlessDriverTest, NumbersParseWholeOrNotAtAll) {
  int i = 0;
  float f = 0.f;
  EXPECT_TRUE(parse_int("-12", i));
  EXPECT_EQ(i, -12);
  EXPECT_FALSE(parse_int("12x", i));
  EXPECT_FALSE(parse_int("", i));
  // Too large for a 32-bit int, so it must be refused, not wrapped or clamped.
  EXPECT_FALSE(parse_int("99999999999", i));
  EXPECT_TRUE(parse_float("0.25", f));
  EXPECT_EQ(f, 0.25f);
  // The standard library's float parsers accept "nan", so it takes a check of its own to refuse
  // it.
  EXPECT_FALSE(parse_float("nan", f));
  EXPECT_FALSE(parse_float("1.5s", f));
}

}  // namespace
}  // namespace gt
