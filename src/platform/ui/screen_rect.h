#pragma once

#include <glm/glm.hpp>

namespace gt {

/// An axis-aligned rectangle in screen pixels (origin top left, y down).
struct ScreenRect {
  glm::vec2 min{0.f};  // top left
  glm::vec2 max{0.f};  // bottom right

  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  /// Edges included.
  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
};

}  // namespace gt
