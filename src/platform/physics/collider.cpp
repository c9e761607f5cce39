#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

namespace gt {
namespace {
std::vector<Collider*>& registry() {
  static std::vector<Collider*> list;
  return list;
}
}  // namespace

// Registered for the whole lifetime of the object, so a cast never searches the scene.
// Construction order equals creation order, which keeps ties between equal distances stable.
Collider::Collider() { registry().push_back(this); }

Collider::~Collider() {
  auto& list = registry();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<Collider*>& Collider::all() { return registry(); }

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
