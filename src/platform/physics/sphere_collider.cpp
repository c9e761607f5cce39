/*
 * Hands the ray with the local centre and radius to ray_sphere_entry(), which does the whole test.
 */
#include "platform/physics/sphere_collider.h"

#include "platform/physics/shape_math.h"

namespace gt {

std::optional<float> SphereCollider::intersect_local(const glm::vec3& origin,
                                                     const glm::vec3& direction) const {
  return ray_sphere_entry(origin, direction, center_, radius_);
}

}  // namespace gt
