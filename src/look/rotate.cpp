/*
 * Reads the starting rotation once, then rebuilds it from `angle` each frame, overwriting
 * rotations set elsewhere.
 */
#include "look/rotate.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/time.h"

namespace gt {

void Rotate::on_start() { angle = glm::degrees(glm::eulerAngles(transform().local_rotation())); }

void Rotate::on_frame() {
  angle.y += Time::delta_time() * kDegreesPerSecond;
  transform().set_local_rotation(glm::quat(glm::radians(angle)));
}

}  // namespace gt
