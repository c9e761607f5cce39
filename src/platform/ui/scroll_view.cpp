/*
 * Moves a content Rect behind a viewport, at once for drags or eased over frames for glides. Both
 * go through move_content(), which turns screen pixels into the content parent's layout units and
 * then clamps. A glide is stored as the distance still to go: glide_by() limits it beforehand and
 * advance_glide() spends part of it per frame. drag_by() drops it, whereas move_content() leaves
 * it alone so that a glide's own steps do not end it.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"

namespace gt {

ScreenRect ScrollView::viewport_rect() const {
  if (Rect* v = viewport_.get()) return v->screen_rect();
  return Rect::screen_rect_of(node());
}

// Screen pixels per layout unit of the content's parent, y flipped (screen y grows downwards,
// layout y upwards); zero when the content cannot be moved.
glm::vec2 ScrollView::layout_per_pixel() const {
  Rect* content = content_.get();
  if (!content) return glm::vec2(0.f);
  Node* parent = content->node().parent();
  glm::vec2 per_unit = parent ? Rect::frame_of(*parent).scale : glm::vec2(1.f);
  if (per_unit.x == 0.f || per_unit.y == 0.f) return glm::vec2(0.f);
  // At 2 pixels per unit this is {0.5, -0.5}: ten pixels down the screen become -5 units in y.
  return {1.f / per_unit.x, -1.f / per_unit.y};
}

void ScrollView::move_content(glm::vec2 screen_delta) {
  if (!horizontal_) screen_delta.x = 0.f;
  if (!vertical_) screen_delta.y = 0.f;
  const glm::vec2 per_pixel = layout_per_pixel();
  if (per_pixel == glm::vec2(0.f)) return;
  Rect* content = content_.get();
  content->set_anchored_position(content->anchored_position() + screen_delta * per_pixel);
  clamp_content();
}

void ScrollView::drag_by(glm::vec2 screen_delta) {
  glide_ = glm::vec2(0.f);  // the player's hand wins over a glide
  move_content(screen_delta);
}

void ScrollView::glide_by(glm::vec2 screen_delta) {
  if (!horizontal_) screen_delta.x = 0.f;
  if (!vertical_) screen_delta.y = 0.f;
  const glm::vec2 per_pixel = layout_per_pixel();
  if (per_pixel == glm::vec2(0.f)) return;
  // The goal is held inside the limits, so a glide never pushes against an edge and stops short.
  const glm::vec2 goal = glide_left() + screen_delta;
  const ScreenRect view = viewport_rect();
  // A non-zero per_pixel means there is content, so content_ needs no null check.
  const ScreenRect box = content_->screen_rect();
  auto reach = [](float wanted, float box_min, float box_max, float view_min, float view_max) {
    if (box_max - box_min <= view_max - view_min) return view_min - box_min;
    // A box at -150..150 in a view of 0..100 may move by -50..150, so a wanted -80 becomes -50.
    // Fitting content has returned above, which keeps the lower bound below the upper.
    return std::clamp(wanted, view_max - box_max, view_min - box_min);
  };
  const glm::vec2 held{reach(goal.x, box.min.x, box.max.x, view.min.x, view.max.x),
                       reach(goal.y, box.min.y, box.max.y, view.min.y, view.max.y)};
  // reach() can return an aligning offset for a locked axis too, so that axis is zeroed here.
  glide_ = glm::vec2(horizontal_ ? held.x : 0.f, vertical_ ? held.y : 0.f) * per_pixel;
}

glm::vec2 ScrollView::glide_left() const {
  const glm::vec2 per_pixel = layout_per_pixel();
  if (per_pixel.x == 0.f || per_pixel.y == 0.f) return glm::vec2(0.f);
  return glide_ / per_pixel;
}

void ScrollView::advance_glide(float seconds) {
  if (glide_ == glm::vec2(0.f) || seconds <= 0.f) return;
  // The step is a share of what is left that depends on elapsed time: kGlideSeconds covers about
  // 63 of 100 pixels, in one frame or several. Without content, left is zero and the glide is
  // cleared below.
  const glm::vec2 left = glide_left();
  // Under half a pixel to go: land on the goal rather than creep towards it.
  glm::vec2 step = left * (1.f - std::exp(-seconds / kGlideSeconds));
  if (glm::length(left - step) < 0.5f) step = left;
  glide_ -= step * layout_per_pixel();
  if (step == left) glide_ = glm::vec2(0.f);
  move_content(step);
}

void ScrollView::on_frame() { advance_glide(Time::delta_time()); }

void ScrollView::clamp_content() {
  Rect* content = content_.get();
  if (!content) return;
  ScreenRect view = viewport_rect();
  ScreenRect box = content->screen_rect();
  glm::vec2 fix{0.f};  // screen pixels, y down
  auto limit = [](float box_min, float box_max, float view_min, float view_max) {
    if (box_max - box_min <= view_max - view_min) return view_min - box_min;
    if (box_min > view_min) return view_min - box_min;
    // A box at -250..50 in a view of 0..100 leaves a gap of 50 at the far edge, so it moves by 50.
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
