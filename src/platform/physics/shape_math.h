#pragma once
// Ray entry distances for the round shapes, shared by the sphere and capsule colliders.
// Directions need not be unit length; results are in units of the direction's length.

#include <optional>

#include <glm/glm.hpp>

namespace gt {

/// First entry of `origin + t * direction` (t >= 0) into a sphere; nothing when the origin is
/// inside or the ray misses.
std::optional<float> ray_sphere_entry(const glm::vec3& origin, const glm::vec3& direction,
                                      const glm::vec3& center, float radius);

/// First entry into a capsule: the points within `radius` of the segment a..b.
std::optional<float> ray_capsule_entry(const glm::vec3& origin, const glm::vec3& direction,
                                       const glm::vec3& a, const glm::vec3& b, float radius);

}  // namespace gt
