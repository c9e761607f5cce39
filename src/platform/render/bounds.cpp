/*
 * Fits a new axis-aligned box around a transformed one.
 */
#include "platform/render/bounds.h"

namespace gt {

Bounds Bounds::transformed(const glm::mat4& m) const {
  Bounds out;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick max on x, y and z: i = 5 gives (max.x, min.y, max.z).
    glm::vec3 corner{(i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z};
    glm::vec3 p = glm::vec3(m * glm::vec4(corner, 1.f));
    if (i == 0) {
      // Starting from a real corner keeps the origin out of the box.
      out.min = out.max = p;
    } else {
      out.min = glm::min(out.min, p);
      out.max = glm::max(out.max, p);
    }
  }
  return out;
}

}  // namespace gt
