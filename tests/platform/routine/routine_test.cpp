/*
 * Tests coroutines that are owned by a scene object and resumed by one global scheduler. Starting
 * a routine runs it up to its first wait, and each simulated frame then resumes whatever is due.
 * The routines write to a log or counter owned by the test, which shows when each step ran.
 * Scheduler and time are shared by all tests, so the fixture clears both before and after.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/routine/routine_scheduler.h"

namespace gt {
namespace {

constexpr float kStep = 1.f / 60.f;

class Host : public Behaviour {};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::reset();
    RoutineScheduler::main().clear();
  }
  void TearDown() override {
    // Routines keep references to the test's local logs and counters, which are gone by now.
    // Unfinished ones must be dropped here, before anything could resume them.
    RoutineScheduler::main().clear();
    Time::reset();
  }
  // One frame of the loop's routine phases.
  void frame() {
    Time::begin_frame(kStep);
    RoutineScheduler::main().run_due();
    RoutineScheduler::main().run_end_of_frame();
    scene.run_destroyed();
  }
  int frames_until(const std::vector<int>& log, std::size_t count, int limit = 2000) {
    int n = 0;
    // The limit turns a routine that never resumes into a failed count instead of an endless loop.
    while (log.size() < count && n < limit) {
      frame();
      ++n;
    }
    return n;
  }
  Scene scene{"r"};
  // Must stay below the scene, since members are initialised in declaration order and this one
  // creates its node there.
  Host& host = scene.create_node("host").add<Host>();
};

Routine waits(std::vector<int>& log, float scaled, float unscaled) {
  log.push_back(0);
  co_await wait_seconds(scaled);
  log.push_back(1);
  co_await wait_seconds_unscaled(unscaled);
  log.push_back(2);
}

TEST_F(RoutineTest, FirstStepRunsAtOnceAndWaitsCountFrames) {
  std::vector<int> log;
  host.start_routine(waits(log, 0.5f, 0.25f));
  EXPECT_EQ(log, std::vector<int>{0});
  // At 1/60 s per frame, 0.5 s takes 30 frames and the following 0.25 s takes 15.
  EXPECT_EQ(frames_until(log, 2), 30);
  EXPECT_EQ(frames_until(log, 3), 15);
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZero) {
  std::vector<int> scaled_log, unscaled_log;
  host.start_routine(waits(scaled_log, 0.5f, 0.f));
  host.start_routine(waits(unscaled_log, 0.f, 0.f));
  Time::set_time_scale(0.f);
  for (int i = 0; i < 120; ++i) frame();
  EXPECT_EQ(scaled_log.size(), 1u) << "a scaled wait must not elapse while time is frozen";
  EXPECT_EQ(unscaled_log.size(), 3u) << "zero-length waits resume on the next frame";
  Time::set_time_scale(1.f);
  // The full 30 frames are still needed, so none of the 120 frozen frames counted towards the
  // wait.
  EXPECT_EQ(frames_until(scaled_log, 2), 30);
}

Routine frame_steps(std::vector<int>& log) {
  co_await next_frame();
  log.push_back(static_cast<int>(Time::frame_count()));
  co_await end_of_frame();
  // The negative sign marks the end-of-frame step, so {2, -2} shows both steps ran in frame 2.
  log.push_back(-static_cast<int>(Time::frame_count()));
}

TEST_F(RoutineTest, NextFrameAndEndOfFrame) {
  std::vector<int> log;
  frame();  // frame 1
  host.start_routine(frame_steps(log));
  frame();  // frame 2: resumes, then waits for the end of the same frame
  EXPECT_EQ(log, (std::vector<int>{2, -2}));
}

Routine forever(int& ticks) {
  for (;;) {
    // Counts before waiting, so starting the routine gives 1 and the first frame gives 2.
    ++ticks;
    co_await next_frame();
  }
}

TEST_F(RoutineTest, EndsWithItsOwnerOrWhenStoppedButNotWhenHidden) {
  int a = 0, b = 0;
  RoutineHandle ha = host.start_routine(forever(a));
  Host& other = scene.create_node("other").add<Host>();
  other.start_routine(forever(b));
  host.node().hide();
  frame();
  EXPECT_EQ(a, 2) << "a hidden node's routine goes on";
  host.stop_routine(ha);
  EXPECT_FALSE(RoutineScheduler::main().is_running(ha));
  host.stop_routine(ha);  // stale handle: harmless
  other.node().destroy();
  frame();  // destroyed at the end of this frame
  // Read after the destroying frame, so the test does not depend on whether the routine ticked
  // once more during it.
  int b_at_destroy = b;
  frame();
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, b_at_destroy);
  EXPECT_EQ(RoutineScheduler::main().running_count(), 0u);
}

}  // namespace
}  // namespace gt
