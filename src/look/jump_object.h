#pragma once
// Moves its node to a destination along a straight line with a sine-shaped bulge toward the
// world's upper right, frame by frame, and hides the node on arrival (the flying coins).

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/routine/routine.h"

namespace gt {

class JumpObject : public Behaviour {
 public:
  /// The jump now running; none before the first jump and after a jump ends.
  RoutineHandle activeJump;
  bool jumping() const { return jumping_; }

  /// 0 at a jump's start, passing 1 at its end.
  float JumpProgress() const { return progress_; }

  /// Starts a jump to `destination` (world) lifted by up to `maxHeight` (world units along +x
  /// and +y, highest at mid-course; none where negative) over `time` seconds of scaled time.
  /// A jump during a jump takes over at the middle of the course. A `time` of 0 or less lands
  /// at once and hides the node.
  void Jump(const glm::vec3& destination, float maxHeight, float time);

 private:
  Routine JumpRoutine(glm::vec3 destination, float maxHeight, float time);
  void land(const glm::vec3& destination);
  float progress_ = 0.f;
  bool jumping_ = false;
};

}  // namespace gt
