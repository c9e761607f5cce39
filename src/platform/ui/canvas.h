#pragma once
// The root of an interface tree. A canvas covers the whole screen; everything under it is
// laid out in reference pixels and drawn in tree order (later siblings on top).

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace gt {

class CanvasScaler;

class Canvas : public Behaviour {
 public:
  Canvas();
  ~Canvas() override;

  /// Canvases with a higher order are drawn, and take presses, above lower ones; equal
  /// orders stack by creation (later on top).
  int sort_order() const { return sort_order_; }
  void set_sort_order(int order);

  /// The canvas scaler on this node, or null (then one reference pixel is one screen pixel).
  CanvasScaler* scaler() const;
  /// Screen pixels per reference pixel for the current screen size.
  float scale_factor() const;
  /// The screen this canvas covers, in pixels (the camera's screen size).
  static glm::vec2 screen_size();

  /// Every live canvas from bottom to top (transient: do not store). Main thread.
  static const std::vector<Canvas*>& all_bottom_to_top();

 private:
  static void resort();
  int sort_order_ = 0;
};

}  // namespace gt
