/*
 * Finds the nearest hit by keeping a running best over raycast_all().
 */
#include "platform/physics/physics.h"

namespace gt {

std::optional<RaycastHit> Physics::raycast(std::span<Scene* const> scenes, const Ray& ray, float max_distance) {
  std::optional<RaycastHit> best;
  raycast_all(scenes, ray, max_distance, [&best](const RaycastHit& hit) {
    // Comparing creation order on equal distances keeps the result independent of the order of the
    // scenes.
    if (!best || hit.distance < best->distance ||
        (hit.distance == best->distance && hit.collider->creation_seq() < best->collider->creation_seq()))
      best = hit;
  });
  return best;
}

}  // namespace gt
