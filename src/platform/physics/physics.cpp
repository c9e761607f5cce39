#include "platform/physics/physics.h"

namespace gt {

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float max_distance) {
  std::optional<RaycastHit> best;
  raycast_all(ray, max_distance, [&best](const RaycastHit& hit) {
    if (!best || hit.distance < best->distance) best = hit;
  });
  return best;
}

}  // namespace gt
