/*
 * Runs the FBCrash component in a short-lived scene and waits for the outcome of its availability
 * check, which arrives without any further frames: one logged error, or a started analytics
 * service. The main analytics service and the log capture are shared by the whole process, so each
 * test installs its service before the scene starts and removes it at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/analytics/local_analytics.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "services/fb_crash.h"
#include "support/scratch_dir.h"

namespace gt {
namespace {

// Polls the log until `want` errors are in or the limit passes. Entries of other levels are
// dropped, and one take may bring in more than `want`.
std::vector<LogEntry> errors_within(std::chrono::milliseconds limit, std::size_t want) {
  std::vector<LogEntry> errors;
  auto until = std::chrono::steady_clock::now() + limit;
  while (errors.size() < want && std::chrono::steady_clock::now() < until) {
    for (auto& e : Log::capture().take())
      if (e.level == "error") errors.push_back(e);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return errors;
}

// The scene is destroyed on return, so the outcome must not depend on the component staying alive.
void start_analytics_scene() {
  Scene scene("s");
  scene.create_node("FBCrash").add<FBCrash>();
  scene.flush_created();
  scene.run_start();
}

TEST(FBCrashTest, AFailedCheckLogsOneErrorWithTheStatusAndEventsStillGoIn) {
  Log::capture().take();
  AnalyticsService::set_main(std::make_unique<LocalAnalytics>(""));
  start_analytics_scene();
  auto errors = errors_within(std::chrono::milliseconds(2000), 1);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].text.find("unavailable_missing"), std::string::npos) << errors[0].text;
  // Nothing should arrive, so this poll normally lasts its full 50 ms.
  EXPECT_TRUE(errors_within(std::chrono::milliseconds(50), 1).empty()) << "only one error";
  EXPECT_FALSE(AnalyticsService::main().started());
  AnalyticsService::main().log_event("level_3", "level", 1);
  auto events = dynamic_cast<LocalAnalytics&>(AnalyticsService::main()).take_events();
  EXPECT_EQ(events.size(), 1u);
  AnalyticsService::set_main(nullptr);
}

TEST(FBCrashTest, AnAvailableServiceStartsItsDefaultApp) {
  test::ScratchDir dir;
  AnalyticsService::set_main(std::make_unique<LocalAnalytics>(dir.path()));
  start_analytics_scene();
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!AnalyticsService::main().started() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_TRUE(AnalyticsService::main().started());
  // Releases the service while the directory it was given still exists.
  AnalyticsService::set_main(nullptr);
}

}  // namespace
}  // namespace gt
