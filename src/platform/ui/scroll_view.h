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

  /// Between the start of a drag and the release.
  bool is_dragging() const { return dragging_; }
  void set_dragging(bool on) { dragging_ = on; }

 private:
  Ref<Rect> content_;
  Ref<Rect> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  bool dragging_ = false;
};

}  // namespace gt
