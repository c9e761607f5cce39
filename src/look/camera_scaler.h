#pragma once
// Fits the camera's vertical field of view to the screen's height-to-width ratio, so the board
// keeps its width on every screen. Refits when the screen size changes (a resized window, a
// rotation, a folding phone).

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace gt {

class CameraScaler : public Behaviour {
 public:
  /// Degrees for a screen of `size` pixels: (height / width) x 45 / 1.7777778.
  static float field_of_view_for(glm::ivec2 size);

 protected:
  void on_start() override;
  void on_frame() override;

 private:
  glm::ivec2 fitted_{0, 0};
};

}  // namespace gt
