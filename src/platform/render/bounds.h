#pragma once
// An axis-aligned box.

#include <glm/glm.hpp>

namespace gt {

struct Bounds {
  glm::vec3 min{0.f};
  glm::vec3 max{0.f};

  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  /// The box around this one after `m` (all eight corners transformed).
  Bounds transformed(const glm::mat4& m) const;
};

}  // namespace gt
