#pragma once

#include <glm/glm.hpp>

namespace gt {

/// A half-line in world space; `direction` is unit length.
struct Ray {
  glm::vec3 origin{0.f};
  glm::vec3 direction{0.f, 0.f, 1.f};
  glm::vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace gt
