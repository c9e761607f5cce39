#include "platform/render/damage_region.h"

#include <cmath>
#include <limits>

namespace gt {
namespace {

bool overlap(const DamageRegion::Rect& a, const DamageRegion::Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

DamageRegion::Rect joined(const DamageRegion::Rect& a, const DamageRegion::Rect& b) {
  return {glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

}  // namespace

void DamageRegion::reset(glm::ivec2 screen) {
  screen_ = glm::max(screen, glm::ivec2(0));
  count_ = 0;
  whole_ = false;
  all_ = {{0, 0}, screen_};
}

void DamageRegion::add(glm::vec2 min, glm::vec2 max, float margin) {
  if (whole_) return;
  // NaN or infinite corners (a box behind the eye) cannot be placed: redraw everything.
  if (!std::isfinite(min.x) || !std::isfinite(min.y) || !std::isfinite(max.x) || !std::isfinite(max.y)) {
    whole_ = true;
    return;
  }
  const glm::vec2 lo = glm::clamp(glm::floor(min - margin), glm::vec2(0.f), glm::vec2(screen_));
  const glm::vec2 hi = glm::clamp(glm::ceil(max + margin), glm::vec2(0.f), glm::vec2(screen_));
  Rect r{glm::ivec2(lo), glm::ivec2(hi)};
  if (r.empty()) return;
  rects_[count_++] = r;
  // Overlapping rectangles become one, so every pixel is drawn once per frame (the interface
  // blends over what is there); a join can make new overlaps, so until none is left.
  for (bool again = true; again;) {
    again = false;
    for (int a = 0; a < count_ && !again; ++a)
      for (int b = a + 1; b < count_ && !again; ++b)
        if (overlap(rects_[a], rects_[b])) {
          join(a, b);
          again = true;
        }
    if (!again && count_ > kMaxRects) {
      int best_a = 0, best_b = 1;
      long best = std::numeric_limits<long>::max();
      for (int a = 0; a < count_; ++a)
        for (int b = a + 1; b < count_; ++b) {
          const long growth = joined(rects_[a], rects_[b]).area() - rects_[a].area() - rects_[b].area();
          if (growth < best) {
            best = growth;
            best_a = a;
            best_b = b;
          }
        }
      join(best_a, best_b);
      again = true;
    }
  }
  // Most of the screen: one whole redraw costs no more and needs no scissor.
  long area = 0;
  for (int i = 0; i < count_; ++i) area += rects_[i].area();
  if (area * 10 >= all_.area() * 7) whole_ = true;
}

void DamageRegion::join(int a, int b) {
  rects_[a] = joined(rects_[a], rects_[b]);
  rects_[b] = rects_[--count_];
}

std::span<const DamageRegion::Rect> DamageRegion::rects() const {
  if (whole_) return {&all_, all_.empty() ? 0u : 1u};
  return {rects_.data(), static_cast<std::size_t>(count_)};
}

void DamageRegion::add(const DamageRegion& other) {
  if (other.whole()) whole_ = true;
  if (whole_) return;
  for (const Rect& r : other.rects()) add(glm::vec2(r.min), glm::vec2(r.max), 0.f);
}

}  // namespace gt
