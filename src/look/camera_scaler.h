#pragma once
// Fits the camera's vertical field of view to the screen's height-to-width ratio, so the board
// keeps its width on every portrait screen. Where that view would cut the board (landscape,
// square and tablet shapes), the view widens just enough for the whole board to sit inside the
// screen and clear of the interface bars. Refits when the screen size or the board changes (a
// resized window, a rotation, a folding phone, a new level).

#include <functional>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/render/bounds.h"

namespace gt {

class Camera;

class CameraScaler : public Behaviour {
 public:
  /// Degrees for a screen of `size` pixels: (height / width) x 45 / 1.7777778.
  static float field_of_view_for(glm::ivec2 size);

  /// Screen pixels that the interface covers at the top (x) and the bottom (y) of a screen.
  using BarsFn = std::function<glm::vec2(glm::ivec2 screen)>;
  /// The world box that must stay in view; false when there is nothing to fit.
  using BoundsFn = std::function<bool(Bounds& box)>;
  BarsFn bars;
  BoundsFn board_bounds;

  /// The field of view for `screen`: the rule above when `box` fits inside the screen between
  /// the bars (`bars` pixels at top and bottom), else the narrowest wider view in which it
  /// does. Uses the camera's pose; does not change the camera.
  static float fitted_field_of_view(const Camera& camera, glm::ivec2 screen, const Bounds& box,
                                    glm::vec2 bars);
  /// Whether all of `box` projects inside the screen between the bars at `fov` degrees.
  static bool fits(const Camera& camera, glm::ivec2 screen, const Bounds& box, glm::vec2 bars, float fov);

 protected:
  void on_start() override;
  void on_frame() override;

 private:
  glm::ivec2 fitted_{0, 0};
  Bounds fitted_box_;
  bool has_box_ = false;
};

}  // namespace gt
