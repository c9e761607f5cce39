#pragma once
// A viewport that the player drags its content through. The viewport is the scroll view's
// own rectangle (or a set viewport Rect); elements of the content outside it take no press.

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/ui/rect.h"
#include "platform/ui/screen_rect.h"

namespace gt {

class ScrollView : public Behaviour {
 public:
  /// The dragged rectangle (a descendant of the scroll view); null for none.
  Rect* content() const { return content_.get(); }
  void set_content(Rect* content) { content_ = content; }
  /// The visible window; null means the scroll view's own node.
  Rect* viewport() const { return viewport_.get(); }
  void set_viewport(Rect* viewport) { viewport_ = viewport; }

  bool horizontal() const { return horizontal_; }
  bool vertical() const { return vertical_; }
  void set_horizontal(bool on) { horizontal_ = on; }
  void set_vertical(bool on) { vertical_ = on; }

  /// The viewport on the screen, in pixels.
  ScreenRect viewport_rect() const;

  /// Moves the content by a pointer movement of `screen_delta` pixels (y down) along the
  /// allowed axes, then keeps it inside the viewport: content larger than the viewport
  /// cannot leave a gap at either edge, smaller content stays at the top left.
  void drag_by(glm::vec2 screen_delta);
  /// Applies the limits above without moving (after the content or its size changed).
  void clamp_content();
  /// A turn of the mouse wheel worth `screen_delta` pixels: moved at once, or with a glide set,
  /// eased in over the glide's time (later turns add to the way still to go). Main thread.
  void wheel_by(glm::vec2 screen_delta);
  /// Seconds a wheel turn takes to glide in (0, the default: it jumps).
  void set_wheel_glide(float seconds) { glide_seconds_ = seconds < 0.f ? 0.f : seconds; }
  /// Pixels of wheel turns still to glide.
  glm::vec2 gliding() const { return glide_left_; }
  /// Moves on the glide by `seconds` (each frame does, by the frame's unscaled time).
  void glide(float seconds);

  /// Between the start of a drag and the release.
  bool is_dragging() const { return dragging_; }
  void set_dragging(bool on) { dragging_ = on; }

 private:
  Ref<Rect> content_;
  Ref<Rect> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  bool dragging_ = false;
  float glide_seconds_ = 0.f;
  glm::vec2 glide_left_{0.f};

 protected:
  void on_frame() override;
};

}  // namespace gt
