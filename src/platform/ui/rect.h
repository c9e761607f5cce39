#pragma once
// The placement of an interface element inside its parent: anchors, pivot, size and position
// in reference pixels (y up). The node's local position is the pivot's offset from the
// parent's pivot; tweening it moves the element, and anchored_position() follows.

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/scene_revision.h"
#include "platform/ui/screen_rect.h"

namespace gt {

class Rect : public Behaviour {
 public:
  /// Where a node's local space sits on the screen: local point p lands on screen pixel
  /// origin + scale * p (y up from the bottom of the screen); the node's rectangle spans
  /// -pivot * size .. (1 - pivot) * size in local units.
  struct Frame {
    glm::vec2 origin{0.f};
    glm::vec2 scale{1.f};
    glm::vec2 size{0.f};
    glm::vec2 pivot{0.5f};
  };

  /// Fractions of the parent's rectangle that the corners hang on (0,0 bottom left).
  glm::vec2 anchor_min() const { return anchor_min_; }
  glm::vec2 anchor_max() const { return anchor_max_; }
  void set_anchor_min(glm::vec2 a) { SceneRevision::set(anchor_min_, a); }
  void set_anchor_max(glm::vec2 a) { SceneRevision::set(anchor_max_, a); }
  /// Both anchors at once (a point anchor when min == max).
  void set_anchors(glm::vec2 min, glm::vec2 max) {
    SceneRevision::set(anchor_min_, min);
    SceneRevision::set(anchor_max_, max);
  }
  /// The point of the rectangle that its position names, as a fraction of its size.
  glm::vec2 pivot() const { return pivot_; }
  void set_pivot(glm::vec2 p) { SceneRevision::set(pivot_, p); }
  /// Size beyond the span between the anchors, in reference pixels.
  glm::vec2 size_delta() const { return size_delta_; }
  void set_size_delta(glm::vec2 d) { SceneRevision::set(size_delta_, d); }

  /// The pivot's offset from the anchors' reference point, in reference pixels.
  glm::vec2 anchored_position();
  void set_anchored_position(glm::vec2 p);

  /// The rectangle's size in reference pixels (parent span between anchors + size delta).
  glm::vec2 size();
  /// The rectangle on the screen, through every parent's position and scale and the canvas
  /// scale factor (rotation is not applied to interface layout).
  ScreenRect screen_rect();

  /// The frame of any node under a canvas (a node without a Rect spans its parent's
  /// rectangle). A node under no canvas is placed on the screen at one pixel per unit.
  /// Brings the positions of the Rects on the way up to date.
  static Frame frame_of(Node& node);
  /// The screen rectangle of a node's frame.
  static ScreenRect screen_rect_of(Node& node);
  /// One step of frame_of(): the frame of `node` (not a root canvas) inside its parent's
  /// frame, with `rect` the node's Rect or null. A walk down the tree reaches every frame
  /// with one step per node instead of one walk up per node.
  static Frame frame_in(Node& node, Rect* rect, const Frame& parent);
  /// The frame of a root canvas's node: the whole screen at the canvas's scale.
  static Frame canvas_frame(float scale_factor);
  /// The screen rectangle that `frame` spans.
  static ScreenRect screen_rect_of(const Frame& frame);

 private:
  glm::vec2 anchor_reference(const Frame& parent) const;
  void sync(const Frame& parent);
  Frame parent_frame();

  glm::vec2 anchor_min_{0.5f};
  glm::vec2 anchor_max_{0.5f};
  glm::vec2 pivot_{0.5f};
  glm::vec2 size_delta_{100.f};
  glm::vec2 anchored_{0.f};
  // What this Rect last wrote into the local position, to notice when something else (a
  // tween, the game) moved the node.
  glm::vec2 written_local_{0.f};
  glm::vec2 written_reference_{0.f};
  bool synced_ = false;
};

}  // namespace gt
