/*
 * Runs a jump as a coroutine that Jump() starts and land() finishes. Jump() stops a running
 * routine before starting another, so only one moves the node. Both share progress_, which Jump()
 * sets before the routine begins.
 */
#include "look/jump_object.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/time.h"

namespace gt {

void JumpObject::Jump(const glm::vec3& destination, float maxHeight, float time) {
  if (jumping_) {
    stop_routine(activeJump);
    activeJump = {};
    jumping_ = false;
    progress_ = 0.5f;
  } else {
    progress_ = 0.f;
  }
  // A jump that takes no time would divide by zero at every step: it lands at once.
  if (!(time > 0.f)) {
    land(destination);
    return;
  }
  jumping_ = true;
  activeJump = start_routine(JumpRoutine(destination, maxHeight, time));
}

void JumpObject::land(const glm::vec3& destination) {
  transform().set_position(destination);
  node().hide();
  jumping_ = false;
  activeJump = {};
}

Routine JumpObject::JumpRoutine(glm::vec3 destination, float maxHeight, float time) {
  const glm::vec3 start = transform().position();
  for (;;) {
    // Tested before stepping, so the frame that passes 1 still shows the node at its destination,
    // with the course clamped and the lift at 0; it is hidden a frame later.
    if (progress_ > 1.f) {
      land(destination);
      co_return;
    }
    progress_ += Time::delta_time() / time;
    const float p = progress_;
    const float h = std::max(0.f, maxHeight * std::sin(p * std::numbers::pi_v<float>));
    const float c = std::clamp(p, 0.f, 1.f);
    transform().set_position(start + (destination - start) * c + glm::vec3(h, h, 0.f));
    co_await next_frame();
  }
}

}  // namespace gt
