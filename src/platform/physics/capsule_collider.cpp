/*
 * Turns the capsule into a segment and a radius for ray_capsule_entry().
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>

#include "platform/physics/shape_math.h"

namespace gt {

std::optional<float> CapsuleCollider::intersect_local(const glm::vec3& origin,
                                                      const glm::vec3& direction) const {
  glm::vec3 up{0.f};
  up[static_cast<int>(axis_)] = 1.f;
  // The defaults, height 2 and radius 0.5, give 0.5 each way. At 0 both ends coincide and the
  // shape is a sphere.
  float half_segment = std::max(0.f, height_ * 0.5f - radius_);
  return ray_capsule_entry(origin, direction, center_ - up * half_segment,
                           center_ + up * half_segment, radius_);
}

}  // namespace gt
