/*
 * Checks an analytics service that appends events as JSON lines to analytics.jsonl in a data
 * folder. An event goes from log_event to an in-memory list, drained with take_events, and to the
 * file, which is written once the service has started; earlier events are held back until then.
 * The dependency check reports on a worker thread, so CheckResult carries its answer to the test
 * thread under a lock. Several tests read the file while the service is still alive, so a line
 * must be in it by the time log_event returns.
 */
#include "platform/analytics/local_analytics.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets/json.h"
#include "platform/log/log.h"
#include "support/scratch_dir.h"

namespace gt {
namespace {
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty list, so it shows up in the tests as a wrong line
// count.
std::vector<std::string> read_lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Waits for the dependency check and records where and how it completed.
struct CheckResult {
  std::mutex mutex;
  std::condition_variable done;
  std::optional<DependencyStatus> status;
  std::thread::id thread;

  // The callback captures this, so the CheckResult must live until the check has reported. The
  // optional start runs before the status is set, so once wait returns, the attempt to start is
  // over as well.
  AnalyticsService::DependencyCallback callback(AnalyticsService* start_on_available = nullptr) {
    return [this, start_on_available](DependencyStatus s) {
      if (s == DependencyStatus::Available && start_on_available)
        start_on_available->start_default_app();
      // status and thread are written under one lock, so a waiter that sees the status also sees
      // the matching thread.
      std::lock_guard lock(mutex);
      status = s;
      thread = std::this_thread::get_id();
      done.notify_all();
    };
  }
  // The predicate covers a callback that ran before the wait began, as well as spurious wake-ups.
  // There is no time limit, so a check that does not report would block the test here.
  DependencyStatus wait() {
    std::unique_lock lock(mutex);
    done.wait(lock, [this] { return status.has_value(); });
    return *status;
  }
};

class LocalAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Entries are captured rather than printed, and old ones cleared, so that a test can assert
    // that nothing was logged. TearDown goes back to the default options.
    Log::init(LogOptions{.level = LogLevel::Info, .console = false, .capture = true});
    Log::capture().clear();
  }
  void TearDown() override { Log::init(LogOptions{}); }
  test::ScratchDir dir;
};

TEST_F(LocalAnalyticsTest, CheckReportsAvailableOnAWorkerThreadAndStartUpWritesHeldEvents) {
  LocalAnalytics analytics(dir.path());
  analytics.log_event("level_1", "level", 1);  // before start-up: held back
  CheckResult check;
  analytics.check_dependencies_async(check.callback(&analytics));
  EXPECT_EQ(check.wait(), DependencyStatus::Available);
  // thread is read without the lock because the callback wrote it once, before wait could return.
  EXPECT_NE(check.thread, std::this_thread::get_id());
  EXPECT_TRUE(analytics.started());
  analytics.log_event("show_inter", "Button", 1);

  // Both events are on disk in the order they were logged: level_1, held since before start-up,
  // comes ahead of show_inter.
  std::vector<std::string> lines = read_lines(dir / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  Json first = Json::parse(lines[0]);
  EXPECT_EQ(first["name"], "level_1");
  EXPECT_EQ(first["param"], "level");
  EXPECT_EQ(first["value"], 1);
  EXPECT_TRUE(first["time"].is_string());
  EXPECT_EQ(Json::parse(lines[1])["name"], "show_inter");

  std::vector<AnalyticsEvent> want = {{"level_1", "level", 1}, {"show_inter", "Button", 1}};
  EXPECT_EQ(analytics.take_events(), want);
  EXPECT_TRUE(analytics.take_events().empty());
  EXPECT_TRUE(Log::capture().take().empty());
}

TEST_F(LocalAnalyticsTest, CheckFailsWhenTheFileCannotBeOpened) {
  // A path cannot lead through a plain file, so the folder blocker/data cannot be created. The
  // other case gives no data folder at all.
  std::ofstream(dir / "blocker") << "a file where the data folder should be";
  struct Case {
    fs::path data_dir;
    DependencyStatus status;
  };
  const Case cases[] = {{dir / "blocker" / "data", DependencyStatus::UnavailableMissing},
                        {fs::path(), DependencyStatus::UnavailableMissing}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data_dir.string());
    LocalAnalytics analytics(c.data_dir);
    CheckResult check;
    analytics.check_dependencies_async(check.callback(&analytics));
    EXPECT_EQ(check.wait(), c.status);
    EXPECT_FALSE(analytics.started());
    // Events are still handed over and kept for the driver, just not written.
    analytics.log_event("show_reward", "Button", 1);
    EXPECT_EQ(analytics.take_events().size(), 1u);
  }
  // A data folder whose events file is a folder cannot be appended to.
  fs::create_directories(dir / "d" / "analytics.jsonl");
  LocalAnalytics analytics(dir / "d");
  CheckResult check;
  // No service is passed, so the callback makes no attempt to start. Which of the failing states
  // comes back is left open.
  analytics.check_dependencies_async(check.callback());
  EXPECT_NE(check.wait(), DependencyStatus::Available);
  EXPECT_EQ(dependency_status_name(DependencyStatus::Available), "available");
}

TEST_F(LocalAnalyticsTest, EventsFromManyThreadsAreWholeJsonLines) {
  LocalAnalytics analytics(dir.path());
  // Starting before the threads exist means that they all compete for the open file, not for the
  // queue of held events.
  analytics.start_default_app();
  ASSERT_TRUE(analytics.started());
  constexpr int kThreads = 8;
  constexpr int kEvents = 250;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&analytics, t] {
      // The name carries the thread and the value the turn, so the 8 * 250 = 2000 events are all
      // different, and a lost or doubled one changes a count below.
      for (int i = 0; i < kEvents; ++i)
        analytics.log_event("AddColumn_" + std::to_string(t), "Button", i);
    });
  for (auto& thread : threads) thread.join();

  std::vector<std::string> lines = read_lines(dir / "analytics.jsonl");
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kEvents));
  std::set<std::pair<std::string, int>> seen;
  for (const std::string& line : lines) {
    // Parsing with exceptions off turns a torn line into a discarded value, so the assertion can
    // print the line.
    Json event = Json::parse(line, nullptr, false);
    ASSERT_FALSE(event.is_discarded()) << line;
    seen.emplace(event["name"].get<std::string>(), event["value"].get<int>());
  }
  EXPECT_EQ(seen.size(), lines.size()) << "every event exactly once";
  EXPECT_EQ(analytics.take_events().size(), lines.size());
}

TEST_F(LocalAnalyticsTest, OddNamesStayOneValidLine) {
  LocalAnalytics analytics(dir.path());
  analytics.start_default_app();
  // A raw newline would split the event over two lines, and the byte ff is not valid UTF-8, which
  // JSON text requires. The name must come back exactly; of the broken parameter the test asks
  // just that the line still parses.
  analytics.log_event("quote\" and\nnewline", "bad \xff byte", -7);
  std::vector<std::string> lines = read_lines(dir / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  Json event = Json::parse(lines[0]);
  EXPECT_EQ(event["name"], "quote\" and\nnewline");
  EXPECT_EQ(event["value"], -7);
}

TEST_F(LocalAnalyticsTest, LaterRunsAppendToTheSameFile) {
  for (int run = 0; run < 2; ++run) {
    // The service is made inside the loop, so the first is destroyed before the second opens the
    // file. Opening it with truncation would leave one line instead of two.
    LocalAnalytics analytics(dir.path());
    analytics.start_default_app();
    analytics.log_event("level_" + std::to_string(run + 1), "level", 1);
  }
  EXPECT_EQ(read_lines(dir / "analytics.jsonl").size(), 2u);
}

}  // namespace
}  // namespace gt
