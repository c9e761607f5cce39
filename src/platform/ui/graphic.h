#pragma once
// The base of drawn interface elements. Its rectangle is its node's frame.

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/scene_revision.h"
#include "platform/ui/screen_rect.h"

namespace gt {

class Graphic : public Behaviour {
 public:
  /// Linear RGBA, 0..1.
  const glm::vec4& color() const { return color_; }
  void set_color(const glm::vec4& c) { SceneRevision::set(color_, c); }

  /// Takes presses (and so hides what lies under it from them), whatever its colour.
  bool raycast_target() const { return raycast_target_; }
  void set_raycast_target(bool on) { raycast_target_ = on; }

  /// The element on the screen, in pixels.
  ScreenRect screen_rect() const;

 private:
  glm::vec4 color_{1.f};
  bool raycast_target_ = true;
};

}  // namespace gt
