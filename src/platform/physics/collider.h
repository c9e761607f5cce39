#pragma once
// The base of every collider. Shapes are given in the local space of their node and follow
// the node's world matrix (rotation and non-uniform scale included).

#include <optional>

#include "platform/core/behaviour.h"
#include "platform/physics/ray.h"

namespace gt {

class Collider : public Listed<Collider> {
 public:

  /// Counts for ray casts: enabled, on a shown node that is not being destroyed.
  bool takes_hits() const { return is_active(); }

  /// World distance along `ray` to the first surface point of the shape, or nothing. A ray
  /// that starts inside the shape does not hit it. `ray.direction` must be unit length.
  /// Main thread; allocation-free.
  std::optional<float> intersect(const Ray& ray) const;

 protected:
  /// Distance parameter t of the first entry of the local ray `origin + t * direction`
  /// (direction not normalised, so t is the world distance), or nothing.
  virtual std::optional<float> intersect_local(const glm::vec3& origin,
                                               const glm::vec3& direction) const = 0;
};

}  // namespace gt
