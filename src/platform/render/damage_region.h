#pragma once
// The parts of the screen whose picture changed since the frame that is kept: a few disjoint
// pixel rectangles, or the whole screen. Redrawing only these (scissored) repaints a frame in
// which one ball moves for a fraction of what the whole screen costs on a software renderer.

#include <array>
#include <span>

#include <glm/glm.hpp>

namespace gt {

class DamageRegion {
 public:
  /// Pixels, origin top left, y down; max is exclusive.
  struct Rect {
    glm::ivec2 min{0};
    glm::ivec2 max{0};
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    long area() const { return empty() ? 0 : static_cast<long>(max.x - min.x) * (max.y - min.y); }
  };
  /// Past this many rectangles the two that grow least when joined become one.
  static constexpr int kMaxRects = 4;

  /// Nothing damaged on a screen of `screen` pixels.
  void reset(glm::ivec2 screen);
  /// Marks the box [min, max] (fractional pixels, widened to whole ones and by `margin`),
  /// clipped to the screen.
  void add(glm::vec2 min, glm::vec2 max, float margin = 1.f);
  void add_whole() { whole_ = true; }
  /// Marks everything `other` marks (on the same screen).
  void add(const DamageRegion& other);

  bool empty() const { return !whole_ && count_ == 0; }
  bool whole() const { return whole_; }
  /// The disjoint rectangles to redraw: the whole screen once whole().
  std::span<const Rect> rects() const;
  glm::ivec2 screen() const { return screen_; }

 private:
  void join(int a, int b);

  glm::ivec2 screen_{0};
  std::array<Rect, kMaxRects + 1> rects_{};
  int count_ = 0;
  bool whole_ = false;
  Rect all_{};
};

}  // namespace gt
