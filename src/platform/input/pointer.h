#pragma once

#include <glm/glm.hpp>

namespace gt {

/// The primary pointer (mouse, or the first touch) as seen by one frame.
struct Pointer {
  /// Screen pixels, origin at the top left, y down.
  glm::vec2 position{0.f};
  /// Went down in this frame.
  bool pressed_this_frame = false;
  /// Came up in this frame.
  bool released_this_frame = false;
  /// Down at the end of the frame's events.
  bool held = false;
  /// Mouse wheel turned in this frame, in notches (positive away from the user).
  float wheel = 0.f;
};

}  // namespace gt
