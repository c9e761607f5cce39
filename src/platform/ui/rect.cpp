/*
 * Works out where interface nodes sit on the screen. frame_of() climbs to the root canvas, or to
 * the topmost node if there is none, then composes frames downwards, each step applying the node's
 * local position and scale. On the way sync() reconciles a Rect's anchored position with the
 * node's local position, so reading a frame can move nodes.
 */
#include "platform/ui/rect.h"

#include <algorithm>

#include "platform/ui/canvas.h"

namespace gt {
namespace {

bool is_root_canvas(Node& node) {
  if (!node.get<Canvas>()) return false;
  return !node.parent() || !node.parent()->find_in_parents<Canvas>();
}

Rect::Frame screen_frame(float scale) {
  glm::vec2 screen = Canvas::screen_size();
  Rect::Frame f;
  f.origin = screen * 0.5f;
  f.scale = glm::vec2(scale);
  f.size = screen / scale;
  f.pivot = glm::vec2(0.5f);
  return f;
}

}  // namespace

Rect::Frame Rect::frame_of(Node& node) {
  if (is_root_canvas(node)) return screen_frame(node.get<Canvas>()->scale_factor());
  Frame parent = node.parent() ? frame_of(*node.parent()) : screen_frame(1.f);
  return frame_in(node, node.get<Rect>(), parent);
}

Rect::Frame Rect::frame_in(Node& node, Rect* rect, const Frame& parent) {
  // Must come before the local position is read, since sync() may rewrite it for the parent's
  // current size.
  if (rect) rect->sync(parent);
  glm::vec3 local = node.transform().local_position();
  glm::vec3 scale = node.transform().local_scale();
  Frame f;
  f.origin = parent.origin + parent.scale * glm::vec2(local);
  f.scale = parent.scale * glm::vec2(scale);
  if (rect) {
    f.size = parent.size * (rect->anchor_max_ - rect->anchor_min_) + rect->size_delta_;
    f.pivot = rect->pivot_;
  } else {
    f.size = parent.size;
    f.pivot = parent.pivot;
  }
  return f;
}

Rect::Frame Rect::canvas_frame(float scale_factor) { return screen_frame(scale_factor); }

ScreenRect Rect::screen_rect_of(Node& node) { return screen_rect_of(frame_of(node)); }

ScreenRect Rect::screen_rect_of(const Frame& f) {
  glm::vec2 a = f.origin + f.scale * (-f.pivot * f.size);
  glm::vec2 b = f.origin + f.scale * ((1.f - f.pivot) * f.size);
  float screen_h = Canvas::screen_size().y;
  // Frames are y up from the bottom; the screen is y down from the top.
  ScreenRect r;
  r.min = {std::min(a.x, b.x), screen_h - std::max(a.y, b.y)};
  r.max = {std::max(a.x, b.x), screen_h - std::min(a.y, b.y)};
  return r;
}

glm::vec2 Rect::anchor_reference(const Frame& parent) const {
  // For a point anchor at the parent's right edge, a centred parent pivot and a width of 800, x
  // comes to (1 - 0.5) * 800 = 400.
  glm::vec2 anchor = anchor_min_ + (anchor_max_ - anchor_min_) * pivot_;
  return (anchor - parent.pivot) * parent.size;
}

void Rect::sync(const Frame& parent) {
  glm::vec2 reference = anchor_reference(parent);
  glm::vec3 local = transform().local_position();
  // Say the last reference was 100 and a tween moved the node to 150: anchored_ becomes 50. If the
  // parent has since grown and the reference is now 200, the node is placed at 250.
  if (glm::vec2(local) != written_local_) {
    // Moved from outside: the move is relative to the layout it was made in.
    anchored_ = glm::vec2(local) - (synced_ ? written_reference_ : reference);
  }
  glm::vec2 placed = reference + anchored_;
  if (placed != glm::vec2(local)) transform().set_local_position({placed, local.z});
  written_local_ = placed;
  written_reference_ = reference;
  synced_ = true;
}

Rect::Frame Rect::parent_frame() {
  return node().parent() ? frame_of(*node().parent()) : screen_frame(1.f);
}

glm::vec2 Rect::anchored_position() {
  sync(parent_frame());
  return anchored_;
}

void Rect::set_anchored_position(glm::vec2 p) {
  Frame parent = parent_frame();
  sync(parent);
  SceneRevision::set(anchored_, p);
  // Must match the node here, or the next sync() would take the difference for an outside move and
  // overwrite p.
  written_local_ = glm::vec2(transform().local_position());
  sync(parent);
}

glm::vec2 Rect::size() { return frame_of(node()).size; }

ScreenRect Rect::screen_rect() { return screen_rect_of(node()); }

}  // namespace gt
