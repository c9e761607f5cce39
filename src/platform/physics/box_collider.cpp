/*
 * Finds where a ray enters an axis-aligned box by clipping it against three pairs of parallel
 * planes.
 */
#include "platform/physics/box_collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace gt {

std::optional<float> BoxCollider::intersect_local(const glm::vec3& origin,
                                                  const glm::vec3& direction) const {
  glm::vec3 lo = center_ - size_ * 0.5f;
  glm::vec3 hi = center_ + size_ * 0.5f;
  float t_near = -std::numeric_limits<float>::infinity();
  float t_far = std::numeric_limits<float>::infinity();
  // Each axis narrows the range t_near..t_far in which the ray is inside. For the default box, a
  // ray from (0, 0, -2) along +z gets 1.5..2.5 from z and returns 1.5.
  for (int axis = 0; axis < 3; ++axis) {
    float o = origin[axis];
    float d = direction[axis];
    // A ray parallel to this pair of planes would divide by about zero; it either misses outright
    // or is not limited by this axis.
    if (std::abs(d) < 1e-12f) {
      if (o < lo[axis] || o > hi[axis]) return std::nullopt;
      continue;
    }
    float t0 = (lo[axis] - o) / d;
    float t1 = (hi[axis] - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    t_near = std::max(t_near, t0);
    t_far = std::min(t_far, t1);
    if (t_near > t_far) return std::nullopt;
  }
  if (t_near < 0.f) return std::nullopt;  // behind the start, or the start is inside
  return t_near;
}

}  // namespace gt
