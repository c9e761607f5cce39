#include "platform/ui/scroll_view.h"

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

}  // namespace gt
