#include "platform/physics/collider.h"

#include <cmath>

namespace gt {
std::optional<float> Collider::intersect(const Ray& ray) const {
  glm::mat4 world = transform().world_matrix();
  // A zero scale squashes the shape to nothing: no surface to hit.
  if (std::abs(glm::determinant(world)) < 1e-12f) return std::nullopt;
  glm::mat4 inv = glm::inverse(world);
  glm::vec3 origin = glm::vec3(inv * glm::vec4(ray.origin, 1.f));
  glm::vec3 direction = glm::vec3(inv * glm::vec4(ray.direction, 0.f));
  return intersect_local(origin, direction);
}

}  // namespace gt
