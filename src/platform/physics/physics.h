#pragma once
// Ray casts against every collider that takes hits in the given scenes (each scene lists its
// colliders, so a cast never searches the tree). Main thread; no allocation per cast.

#include <cmath>
#include <limits>
#include <optional>
#include <span>

#include <glm/glm.hpp>

#include "platform/core/scene.h"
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
  static std::optional<RaycastHit> raycast(std::span<Scene* const> scenes, const Ray& ray,
                                           float max_distance = kInfinity);
  static std::optional<RaycastHit> raycast(const Scene& scene, const Ray& ray,
                                           float max_distance = kInfinity) {
    return raycast(scene.as_list(), ray, max_distance);
  }

  /// Calls `on_hit(const RaycastHit&)` for every hit within `max_distance`, scene by scene in
  /// the creation order of the colliders. A collider that `on_hit` creates is not cast against
  /// until the next cast; destroy nodes with `Node::destroy()`, which waits for the frame's end.
  template <class F>
  static void raycast_all(std::span<Scene* const> scenes, const Ray& ray, float max_distance, F&& on_hit) {
    Ray unit = normalised(ray);
    if (!unit_ok(unit)) return;
    for (Scene* scene : scenes) {
      if (!scene) continue;
      scene->each<Collider>([&](Collider& c) {
        if (!c.takes_hits()) return;
        std::optional<float> t = c.intersect(unit);
        if (t && *t <= max_distance) on_hit(RaycastHit{&c, &c.node(), unit.at(*t), *t});
      });
    }
  }
  template <class F>
  static void raycast_all(const Scene& scene, const Ray& ray, float max_distance, F&& on_hit) {
    raycast_all(scene.as_list(), ray, max_distance, on_hit);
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
