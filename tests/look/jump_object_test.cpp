/*
 * Drives one JumpObject on a node of its own and follows the path it takes frame by frame. The
 * fixture starts the game, adds the node and its component to the active scene, and each test then
 * places the node, calls Jump with a target, a height and a time, and steps frames. Progress is
 * read from JumpProgress(), the end of the flight from jumping() and the node's active flag.
 * Landing hides the node, so a test that jumps again shows it first.
 */
#include <gtest/gtest.h>

#include "look/jump_object.h"
#include "platform/core/scene.h"
#include "support/game_fixture.h"

namespace gt::test {
namespace {

class Jump : public GameFixture {
 protected:
  void SetUp() override {
    start(1);
    Scene& scene = *app->scenes().active();
    node = &scene.create_node("Jumper");
    jump = &node->add<JumpObject>();
    scene.flush_created();
  }
  glm::vec3 at() { return node->transform().position(); }

  Node* node = nullptr;
  JumpObject* jump = nullptr;
};

TEST_F(Jump, ArrivesAfterItsTimeAndHidesTheFrameAfterPassingTheEnd) {
  node->transform().set_position({0.f, 0.f, 0.f});
  jump->Jump({6.f, 0.f, 0.f}, 0.f, 1.f);
  EXPECT_TRUE(jump->jumping());
  EXPECT_NEAR(jump->JumpProgress(), 1.f / 60.f, 1e-4f) << "the first step runs within the call";
  // The call has already taken the first of the 60 steps, so about 59 frames remain plus the one
  // or two that pass the end and land. The bounds leave room for rounding in the summed 1/60
  // steps, and the cap of 200 turns a jump that never ends into a failure instead of a hang.
  int frames_to_hide = 0;
  while (node->active_self() && frames_to_hide < 200) {
    frames(1);
    ++frames_to_hide;
  }
  // 60 steps of 1/60 reach 1; the step past it stands there a frame, the next lands.
  EXPECT_GE(frames_to_hide, 59);
  EXPECT_LE(frames_to_hide, 62);
  EXPECT_FALSE(jump->jumping());
  EXPECT_EQ(at(), glm::vec3(6.f, 0.f, 0.f));
}

TEST_F(Jump, APositiveHeightBulgesUpAndRightHighestAtMidCourse) {
  node->transform().set_position({0.f, 0.f, 0.f});
  jump->Jump({0.f, -6.f, 0.f}, 2.f, 1.f);
  float highest = 0.f, progress_at_highest = 0.f;
  while (jump->jumping()) {
    const glm::vec3 p = at();
    const float lift = p.x;  // the straight path has x 0: x is the bulge alone
    // Progress may pass 1 before the landing, hence the min. The bulge adds the same amount to x
    // and y: at progress 0.5 the straight path is at y -3, so a full lift of 2 puts the node at
    // (2, -1).
    EXPECT_NEAR(p.y, -6.f * std::min(jump->JumpProgress(), 1.f) + lift, 1e-3f);
    if (lift > highest) {
      highest = lift;
      progress_at_highest = jump->JumpProgress();
    }
    frames(1);
  }
  EXPECT_NEAR(highest, 2.f, 0.01f);
  // Positions are sampled once a frame, so the peak can be missed by up to a step of 1/60
  // (0.0167), just inside this tolerance.
  EXPECT_NEAR(progress_at_highest, 0.5f, 0.02f);
}

TEST_F(Jump, ANegativeHeightFliesStraight) {
  node->transform().set_position({0.f, 0.f, 0.f});
  jump->Jump({3.f, 3.f, 0.f}, -2.f, 0.5f);
  while (jump->jumping()) {
    const glm::vec3 p = at();
    EXPECT_NEAR(p.x, p.y, 1e-4f) << "no lift along the way";
    frames(1);
  }
  EXPECT_EQ(at(), glm::vec3(3.f, 3.f, 0.f));
}

TEST_F(Jump, AJumpDuringAJumpTakesOverAtMidCourseFromWhereItStands) {
  node->transform().set_position({0.f, 0.f, 0.f});
  jump->Jump({10.f, 0.f, 0.f}, 0.f, 1.f);
  wait(0.25f);
  const glm::vec3 from = at();
  jump->Jump({from.x, 10.f, 0.f}, 0.f, 1.f);
  // A jump begun in mid-flight starts its progress at 0.5, whatever the old one had reached (about
  // 0.25 here), and the step within the call adds 1/60.
  EXPECT_NEAR(jump->JumpProgress(), 0.5f + 1.f / 60.f, 1e-4f);
  EXPECT_NEAR(at().y, 10.f * (0.5f + 1.f / 60.f), 1e-3f) << "halfway on its first frame";
  int frames_left = 0;
  while (jump->jumping() && frames_left < 200) {
    frames(1);
    ++frames_left;
  }
  // Half of the 60 steps is 30, and passing the end and landing may take two more.
  EXPECT_LE(frames_left, 32) << "in about half the time";
  EXPECT_EQ(at(), glm::vec3(from.x, 10.f, 0.f));
  // A later jump starts afresh from where the object is.
  node->show();
  jump->Jump({0.f, 0.f, 0.f}, 0.f, 1.f);
  EXPECT_NEAR(jump->JumpProgress(), 1.f / 60.f, 1e-4f);
}

TEST_F(Jump, NoTimeLandsAtOnceAndHides) {
  for (float time : {0.f, -1.f}) {
    SCOPED_TRACE(time);
    // The landing of the first pass has hidden the node, so the second pass must show it again.
    node->show();
    node->transform().set_position({0.f, 0.f, 0.f});
    jump->Jump({2.f, 5.f, 0.f}, 1.f, time);
    EXPECT_FALSE(node->active_self());
    EXPECT_FALSE(jump->jumping());
    EXPECT_EQ(at(), glm::vec3(2.f, 5.f, 0.f));
    // Further frames must not move the node, as a jump left running would.
    frames(2);
    EXPECT_EQ(at(), glm::vec3(2.f, 5.f, 0.f));
  }
}

}  // namespace
}  // namespace gt::test
