/*
 * Checks the log through its in-memory capture: which lines pass the level, how they are
 * formatted, and whether direct spdlog calls and lines from several threads arrive too. The
 * capture is shared by the whole process, so the fixture configures and clears it before each
 * test.
 */
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include <spdlog/spdlog.h>

namespace gt {
namespace {

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::init(LogOptions{.level = LogLevel::Info, .console = false, .capture = true});
    // init() leaves entries captured earlier in place, so they have to be cleared separately.
    Log::capture().clear();
  }
  void TearDown() override { Log::init(LogOptions{}); }
};

TEST_F(LogTest, TakeReturnsLevelNamesAndTextsSinceLastTake) {
  log_info("level {} loaded", 7);
  log_warning("pool '{}' missing", "coin");
  log_error("{:.1f} gold", 2.25);
  log_debug("below the level: dropped");
  // 2.25 is exact in binary, so one decimal is a true tie, which rounds to the even digit: 2.2,
  // not 2.3.
  std::vector<LogEntry> want = {
      {"info", "level 7 loaded"}, {"warning", "pool 'coin' missing"}, {"error", "2.2 gold"}};
  EXPECT_EQ(Log::capture().take(), want);
  EXPECT_TRUE(Log::capture().take().empty());
  log_info("after");
  EXPECT_EQ(Log::capture().take(), (std::vector<LogEntry>{{"info", "after"}}));
}

TEST_F(LogTest, DirectSpdlogCallsLandInTheSameLog) {
  spdlog::warn("from {}", "spdlog");
  EXPECT_EQ(Log::capture().take(), (std::vector<LogEntry>{{"warning", "from spdlog"}}));
}

TEST_F(LogTest, LevelAndCaptureFollowInit) {
  Log::init(LogOptions{.level = LogLevel::Debug, .console = false, .capture = true});
  log_debug("visible");
  Log::init(LogOptions{.level = LogLevel::Debug, .console = false, .capture = false});
  log_error("not captured");
  // Turning the capture off stops new entries but keeps the one already held.
  EXPECT_EQ(Log::capture().take(), (std::vector<LogEntry>{{"debug", "visible"}}));
}

TEST_F(LogTest, LinesFromManyThreadsAreAllKeptWhole) {
  constexpr int kThreads = 8;
  constexpr int kLines = 300;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < kLines; ++i) log_info("thread {} line {}", t, i);
    });
  for (auto& thread : threads) thread.join();
  std::set<std::string> texts;
  for (const LogEntry& entry : Log::capture().take()) texts.insert(entry.text);
  // 8 * 300 = 2400 distinct texts are reached only if no line was lost or mixed with another. The
  // order between threads is left open.
  ASSERT_EQ(texts.size(), static_cast<std::size_t>(kThreads * kLines));
  EXPECT_TRUE(texts.count("thread 5 line 299"));
}

TEST_F(LogTest, CaptureStaysBounded) {
  for (std::size_t i = 0; i < LogCapture::kMaxEntries + 5; ++i) Log::capture().add("info", "x");
  Log::capture().add("info", "last");
  auto entries = Log::capture().take();
  // The loop alone overfills the capture by 5. Since "last" is still kept, room is made by
  // dropping earlier entries, not by refusing new ones.
  ASSERT_EQ(entries.size(), LogCapture::kMaxEntries);
  EXPECT_EQ(entries.back().text, "last");
}

}  // namespace
}  // namespace gt
