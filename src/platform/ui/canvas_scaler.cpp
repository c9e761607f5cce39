#include "platform/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace gt {

void CanvasScaler::set_match(float match) { SceneRevision::set(match_, std::clamp(match, 0.f, 1.f)); }

float CanvasScaler::scale_factor(glm::vec2 reference, float match, glm::vec2 screen) {
  // Log space makes a 2x wider and 2x shorter screen cancel out at match 0.5.
  float log_w = std::log2(std::max(screen.x, 1.f) / reference.x);
  float log_h = std::log2(std::max(screen.y, 1.f) / reference.y);
  return std::exp2(log_w + (log_h - log_w) * std::clamp(match, 0.f, 1.f));
}

}  // namespace gt
