#pragma once

#include "platform/physics/collider.h"

namespace gt {

/// An axis-aligned box in its node's local space.
class BoxCollider : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void set_center(const glm::vec3& c) { center_ = c; }
  /// Full edge lengths in local units; negative values read as their magnitude.
  const glm::vec3& size() const { return size_; }
  void set_size(const glm::vec3& s) { size_ = glm::abs(s); }

 protected:
  std::optional<float> intersect_local(const glm::vec3& origin,
                                       const glm::vec3& direction) const override;

 private:
  glm::vec3 center_{0.f};
  glm::vec3 size_{1.f};
};

}  // namespace gt
