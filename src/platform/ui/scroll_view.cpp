#include "platform/ui/scroll_view.h"

#include <cmath>

#include "platform/core/time.h"

namespace gt {

ScreenRect ScrollView::viewport_rect() const {
  if (Rect* v = viewport_.get()) return v->screen_rect();
  return Rect::screen_rect_of(node());
}

void ScrollView::drag_by(glm::vec2 screen_delta) {
  if (!horizontal_) screen_delta.x = 0.f;
  if (!vertical_) screen_delta.y = 0.f;
  Rect* content = content_.get();
  if (!content) return;
  Node* parent = content->node().parent();
  glm::vec2 per_unit = parent ? Rect::frame_of(*parent).scale : glm::vec2(1.f);
  if (per_unit.x == 0.f || per_unit.y == 0.f) return;
  // Screen y grows downwards, layout y upwards.
  glm::vec2 local{screen_delta.x / per_unit.x, -screen_delta.y / per_unit.y};
  content->set_anchored_position(content->anchored_position() + local);
  clamp_content();
}

void ScrollView::clamp_content() {
  Rect* content = content_.get();
  if (!content) return;
  ScreenRect view = viewport_rect();
  ScreenRect box = content->screen_rect();
  glm::vec2 fix{0.f};  // screen pixels, y down
  auto limit = [](float box_min, float box_max, float view_min, float view_max) {
    if (box_max - box_min <= view_max - view_min) return view_min - box_min;
    if (box_min > view_min) return view_min - box_min;
    if (box_max < view_max) return view_max - box_max;
    return 0.f;
  };
  if (horizontal_) fix.x = limit(box.min.x, box.max.x, view.min.x, view.max.x);
  if (vertical_) fix.y = limit(box.min.y, box.max.y, view.min.y, view.max.y);
  if (fix == glm::vec2(0.f)) return;
  Node* parent = content->node().parent();
  glm::vec2 per_unit = parent ? Rect::frame_of(*parent).scale : glm::vec2(1.f);
  if (per_unit.x == 0.f || per_unit.y == 0.f) return;
  content->set_anchored_position(content->anchored_position() +
                                 glm::vec2(fix.x / per_unit.x, -fix.y / per_unit.y));
}

void ScrollView::wheel_by(glm::vec2 screen_delta) {
  if (glide_seconds_ <= 0.f) {
    drag_by(screen_delta);
    return;
  }
  glide_left_ += screen_delta;
}

void ScrollView::on_frame() { glide(Time::unscaled_delta_time()); }

void ScrollView::glide(float seconds) {
  if (glide_left_ == glm::vec2(0.f)) return;
  // An exponential ease: most of the way in the glide's time, whatever the frame rate. A drag
  // takes over from a glide.
  if (dragging_) {
    glide_left_ = glm::vec2(0.f);
    return;
  }
  const float share = 1.f - std::exp(-3.f * seconds / glide_seconds_);
  glm::vec2 step = glide_left_ * share;
  if (glm::length(glide_left_ - step) < 0.5f) step = glide_left_;
  glide_left_ -= step;
  drag_by(step);
}

}  // namespace gt
