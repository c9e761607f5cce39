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
  void set_content(Rect* content) {
    content_ = content;
    SceneRevision::bump();
  }
  /// The visible window; null means the scroll view's own node.
  Rect* viewport() const { return viewport_.get(); }
  void set_viewport(Rect* viewport) {
    viewport_ = viewport;
    SceneRevision::bump();
  }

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

  /// Scrolls by `screen_delta` pixels as drag_by does, but eased over the next frames (fast
  /// at first, settling): the content never passes its goal, so one glide never turns back.
  /// A further glide adds to what is left of this one; a drag or the wheel ends it.
  void glide_by(glm::vec2 screen_delta);
  /// Screen pixels (y down) the glide under way still has to go; zero when there is none.
  glm::vec2 glide_left() const;
  /// Moves the glide on by `seconds` (the frame does this with its scaled time).
  void advance_glide(float seconds);
  /// A turn of the mouse wheel worth `screen_delta` pixels: a glide where the view asks for
  /// one (set_wheel_glides), else moved at once as a drag is.
  void wheel_by(glm::vec2 screen_delta) {
    if (wheel_glides_) glide_by(screen_delta);
    else drag_by(screen_delta);
  }
  void set_wheel_glides(bool on) { wheel_glides_ = on; }
  /// How quickly a glide settles: the distance left shrinks by e every this many seconds.
  static constexpr float kGlideSeconds = 0.045f;

  /// Between the start of a drag and the release.
  bool is_dragging() const { return dragging_; }
  void set_dragging(bool on) { dragging_ = on; }

 private:
  Ref<Rect> content_;
  Ref<Rect> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  bool dragging_ = false;
  bool wheel_glides_ = false;
  glm::vec2 glide_{0.f};  // left to go, in the content parent's layout units (y up)

  void on_frame() override;
  glm::vec2 layout_per_pixel() const;
  void move_content(glm::vec2 screen_delta);
};

}  // namespace gt
