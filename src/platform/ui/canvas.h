#pragma once
// The root of an interface tree. A canvas covers the whole screen; everything under it is
// laid out in reference pixels and drawn in tree order (later siblings on top).

#include <span>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/scene.h"
#include "platform/core/scene_revision.h"

namespace gt {

class CanvasScaler;

/// Listed by its scene.
class Canvas : public Listed<Canvas> {
 public:
  /// Canvases with a higher order are drawn, and take presses, above lower ones; equal
  /// orders stack by creation (later on top).
  int sort_order() const { return sort_order_; }
  void set_sort_order(int order) { SceneRevision::set(sort_order_, order); }
  bool roots_interface() const final { return true; }

  /// The canvas scaler on this node, or null (then one reference pixel is one screen pixel).
  CanvasScaler* scaler() const;
  /// Screen pixels per reference pixel for the current screen size.
  float scale_factor() const;
  /// The screen this canvas covers, in pixels (the camera's screen size).
  static glm::vec2 screen_size();

  /// Calls `fn(Canvas&)` for every canvas of `scenes` from bottom to top (`top_first`: the
  /// other way). No list is kept sorted: a few canvases are picked in order without
  /// allocating. Main thread.
  template <class F>
  static void each_in_order(std::span<Scene* const> scenes, bool top_first, F&& fn) {
    const Canvas* last = nullptr;
    for (;;) {
      Canvas* next = nullptr;
      for (Scene* scene : scenes) {
        if (!scene) continue;
        scene->each<Canvas>([&](Canvas& c) {
          const bool after_last = !last || (top_first ? below(c, *last) : below(*last, c));
          if (after_last && (!next || (top_first ? below(*next, c) : below(c, *next)))) next = &c;
        });
      }
      if (!next) return;
      fn(*next);
      last = next;
    }
  }

 private:
  /// Drawn under `b`: a lower order, or the same order and made earlier.
  static bool below(const Canvas& a, const Canvas& b) {
    if (a.sort_order_ != b.sort_order_) return a.sort_order_ < b.sort_order_;
    return a.creation_seq() < b.creation_seq();
  }
  int sort_order_ = 0;
};

}  // namespace gt
