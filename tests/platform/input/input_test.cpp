/*
 * Queues pointer events and checks what each begin_frame() makes of them. A frame applies at most
 * one press or release, together with the moves around it, so a tap queued whole is still spread
 * over two frames. Position and held persist, while the pressed and released flags last for one
 * frame.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"

namespace gt {
namespace {

TEST(Input, TapQueuedInOneFrameGivesPressThenRelease) {
  Input input;
  input.inject_press(10.f, 20.f);
  input.inject_release(12.f, 22.f);
  input.begin_frame();
  // The release stays queued. If both edges were applied now, held would already be false and the
  // press could be missed.
  EXPECT_TRUE(input.pointer().pressed_this_frame);
  EXPECT_FALSE(input.pointer().released_this_frame);
  EXPECT_TRUE(input.pointer().held);
  EXPECT_EQ(input.pointer().position, glm::vec2(10.f, 20.f));

  input.begin_frame();
  EXPECT_FALSE(input.pointer().pressed_this_frame);
  EXPECT_TRUE(input.pointer().released_this_frame);
  EXPECT_FALSE(input.pointer().held);
  EXPECT_EQ(input.pointer().position, glm::vec2(12.f, 22.f));

  input.begin_frame();
  EXPECT_FALSE(input.pointer().pressed_this_frame);
  EXPECT_FALSE(input.pointer().released_this_frame);
  EXPECT_EQ(input.queued(), 0u);
}

TEST(Input, TwoTapsInOneFrameAreBothSeenInOrder) {
  Input input;
  input.inject_press(1.f, 1.f);
  input.inject_release(1.f, 1.f);
  input.inject_press(2.f, 2.f);
  input.inject_move(3.f, 3.f);
  input.inject_release(4.f, 4.f);
  struct Expect {
    bool pressed;
    bool released;
    glm::vec2 position;
  };
  Expect want[] = {{true, false, {1.f, 1.f}},
                   {false, true, {1.f, 1.f}},
                   {true, false, {3.f, 3.f}},  // moves up to the next edge apply at once
                   {false, true, {4.f, 4.f}}};
  // The third frame takes the press at (2, 2), then the move to (3, 3), and stops before the
  // release.
  for (const Expect& e : want) {
    input.begin_frame();
    EXPECT_EQ(input.pointer().pressed_this_frame, e.pressed);
    EXPECT_EQ(input.pointer().released_this_frame, e.released);
    EXPECT_EQ(input.pointer().position, e.position);
  }
}

TEST(Input, RepeatedEdgesAreOnlyMoves) {
  Input input;
  input.inject_release(5.f, 5.f);  // not down: nothing to release
  input.begin_frame();
  EXPECT_FALSE(input.pointer().released_this_frame);
  // The edge is dropped, but its position still counts.
  EXPECT_EQ(input.pointer().position, glm::vec2(5.f, 5.f));

  input.inject_press(6.f, 6.f);
  input.begin_frame();
  input.inject_press(7.f, 7.f);  // already down
  input.begin_frame();
  EXPECT_FALSE(input.pointer().pressed_this_frame);
  EXPECT_TRUE(input.pointer().held);
  EXPECT_EQ(input.pointer().position, glm::vec2(7.f, 7.f));

  // No release was queued, so without the reset the pointer would still be held in the next frame.
  input.reset();
  input.begin_frame();
  EXPECT_FALSE(input.pointer().held);
}

}  // namespace
}  // namespace gt
