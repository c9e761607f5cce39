#pragma once
// Where a mesh shows on the screen: the box around its world bounds' corners, projected by
// the main camera.

#include "platform/core/screen.h"
#include "platform/render/bounds.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/screen_rect.h"

namespace gt::test {

inline ScreenRect projected(const MeshRenderer& renderer) {
  const Bounds b = renderer.world_bounds();
  ScreenRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner{(i & 1) ? b.max.x : b.min.x, (i & 2) ? b.max.y : b.min.y, (i & 4) ? b.max.z : b.min.z};
    const glm::vec2 p(Camera::main()->world_to_screen_point(corner, Screen::size()));
    r.min = glm::min(r.min, p);
    r.max = glm::max(r.max, p);
  }
  return r;
}

}  // namespace gt::test
