#pragma once

#include <cstdint>

#include "platform/physics/collider.h"

namespace gt {

/// The local axis a capsule stands along.
enum class CapsuleAxis : std::uint8_t { kX, kY, kZ };

/// A capsule in its node's local space: a cylinder of `radius` with round caps, `height`
/// from end to end (caps included; a height below twice the radius gives a sphere).
class CapsuleCollider : public Collider {
 public:
  const glm::vec3& center() const { return center_; }
  void set_center(const glm::vec3& c) { center_ = c; }
  float radius() const { return radius_; }
  void set_radius(float r) { radius_ = r < 0.f ? -r : r; }
  float height() const { return height_; }
  void set_height(float h) { height_ = h < 0.f ? -h : h; }
  CapsuleAxis axis() const { return axis_; }
  void set_axis(CapsuleAxis axis) { axis_ = axis; }

 protected:
  std::optional<float> intersect_local(const glm::vec3& origin,
                                       const glm::vec3& direction) const override;

 private:
  glm::vec3 center_{0.f};
  float radius_ = 0.5f;
  float height_ = 2.f;
  CapsuleAxis axis_ = CapsuleAxis::kY;
};

}  // namespace gt
