#pragma once

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace gt {

/// How a canvas maps reference pixels to screen pixels. Sits on the canvas node.
class CanvasScaler : public Behaviour {
 public:
  /// The screen size the interface was laid out for, in pixels.
  glm::vec2 reference_resolution() const { return reference_; }
  /// Non-positive components read as 1.
  void set_reference_resolution(glm::vec2 size) { SceneRevision::set(reference_, glm::max(size, glm::vec2(1.f))); }

  /// 0 fits the width, 1 the height, in between a blend of the two (clamped to 0..1).
  float match() const { return match_; }
  void set_match(float match);

  /// Screen pixels per reference pixel for a screen of `screen` pixels: the two axis ratios
  /// averaged on a log scale with the weight `match`.
  float scale_factor(glm::vec2 screen) const { return scale_factor(reference_, match_, screen); }
  static float scale_factor(glm::vec2 reference, float match, glm::vec2 screen);

 private:
  glm::vec2 reference_{1080.f, 1920.f};
  float match_ = 0.f;
};

}  // namespace gt
