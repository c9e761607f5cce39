#pragma once
// Ray casts against every collider that takes hits. Main thread; no allocation per cast.

#include <cmath>
#include <limits>
#include <optional>

#include <glm/glm.hpp>

#include "platform/physics/collider.h"
#include "platform/physics/ray.h"

namespace gt {

/// One hit of a ray cast (transient: the collider and node may be destroyed later).
struct RaycastHit {
  Collider* collider = nullptr;
  Node* node = nullptr;
  glm::vec3 point{0.f};
  /// World units from the ray's origin.
  float distance = 0.f;
};

class Physics {
 public:
  /// The nearest hit within `max_distance` world units (inclusive), or nothing. Ties go to
  /// the collider created first. The ray's direction is normalised here.
  static std::optional<RaycastHit> raycast(const Ray& ray,
                                           float max_distance = kInfinity);

  /// Calls `on_hit(const RaycastHit&)` for every hit within `max_distance`, in the
  /// creation order of the colliders. `on_hit` must not create or destroy colliders.
  template <class F>
  static void raycast_all(const Ray& ray, float max_distance, F&& on_hit) {
    Ray unit = normalised(ray);
    if (!unit_ok(unit)) return;
    for (Collider* c : Collider::all()) {
      if (!c->takes_hits()) continue;
      std::optional<float> t = c->intersect(unit);
      if (t && *t <= max_distance) on_hit(RaycastHit{c, &c->node(), unit.at(*t), *t});
    }
  }

  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

 private:
  static Ray normalised(const Ray& ray) {
    Ray r = ray;
    float len = glm::length(r.direction);
    if (len > 0.f) r.direction /= len;
    return r;
  }
  static bool unit_ok(const Ray& ray) {
    // A zero or broken direction came out of normalised() unchanged: there is nothing to cast.
    float len2 = glm::dot(ray.direction, ray.direction);
    return std::isfinite(len2) && len2 > 0.5f && std::isfinite(glm::dot(ray.origin, ray.origin));
  }
};

}  // namespace gt
