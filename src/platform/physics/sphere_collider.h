#pragma once

#include "platform/physics/collider.h"

namespace gt {

/// A sphere in its node's local space (an ellipsoid under non-uniform scale).
class SphereCollider : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void set_center(const glm::vec3& c) { center_ = c; }
  /// Local units; negative values read as their magnitude.
  float radius() const { return radius_; }
  void set_radius(float r) { radius_ = r < 0.f ? -r : r; }

 protected:
  std::optional<float> intersect_local(const glm::vec3& origin,
                                       const glm::vec3& direction) const override;

 private:
  glm::vec3 center_{0.f};
  float radius_ = 0.5f;
};

}  // namespace gt
