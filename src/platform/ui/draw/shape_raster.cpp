/*
 * Measures how far a point lies from the edge of a shape and composites colour into an image. A
 * painter takes the distance for a pixel centre, turns it into coverage and passes that to
 * Image::blend. The distance functions keep no state, whereas blend changes the image it is called
 * on.
 */
#include "platform/ui/draw/shape_raster.h"

#include <algorithm>
#include <cmath>

namespace gt::raster {

float circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }

// Shrinks the box by r, measures to that and takes r off again. With half (10, 5), r 2 and p 10 to
// the right of c, q is (2, -3) and the result 2 + 0 - 2 = 0, on the edge.
float rounded_box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
  glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
}

float capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  glm::vec2 pa = p - a, ba = b - a;
  float len2 = glm::dot(ba, ba);
  // When a and b coincide there is no direction to project on, so the shape becomes a disc around
  // a.
  float h = len2 > 0.f ? glm::clamp(glm::dot(pa, ba) / len2, 0.f, 1.f) : 0.f;
  return glm::length(pa - ba * h) - r;
}

float polygon(glm::vec2 p, std::span<const glm::vec2> v) {
  // Fewer than three points enclose nothing; the huge distance gives zero coverage.
  if (v.size() < 3) return 1e9f;
  float d = glm::dot(p - v[0], p - v[0]);
  bool inside = false;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    glm::vec2 e = v[j] - v[i], w = p - v[i];
    glm::vec2 b = w - e * glm::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
    d = std::min(d, glm::dot(b, b));
    // Even-odd crossing test for the sign.
    if ((v[i].y > p.y) != (v[j].y > p.y) &&
        p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return (inside ? -1.f : 1.f) * std::sqrt(d);
}

float arc(glm::vec2 p, glm::vec2 c, float r, float thickness, float from, float to) {
  glm::vec2 d = p - c;
  float angle = std::atan2(d.y, d.x);
  const float two_pi = 6.2831853f;
  // The two added turns keep fmod's input positive, so arcs may cross angle zero: from 5.5 to 0.5
  // gives a span of about 1.28.
  float span = std::fmod(to - from + 2.f * two_pi, two_pi);
  float rel = std::fmod(angle - from + 2.f * two_pi, two_pi);
  if (rel <= span) return std::abs(glm::length(d) - r) - thickness * 0.5f;
  glm::vec2 a = c + r * glm::vec2(std::cos(from), std::sin(from));
  glm::vec2 b = c + r * glm::vec2(std::cos(to), std::sin(to));
  return std::min(glm::length(p - a), glm::length(p - b)) - thickness * 0.5f;
}

void Image::blend(int x, int y, glm::vec4 color, float cov) {
  // Pixels outside the image are ignored, so shapes may overhang its border.
  if (x < 0 || y < 0 || x >= size.x || y >= size.y) return;
  float a = glm::clamp(color.a * cov, 0.f, 1.f);
  if (a <= 0.f) return;
  std::uint8_t* px = &rgba[static_cast<std::size_t>((y * size.x + x) * 4)];
  glm::vec4 dst{px[0] / 255.f, px[1] / 255.f, px[2] / 255.f, px[3] / 255.f};
  // Source over destination, straight alpha.
  float out_a = a + dst.a * (1.f - a);
  // Dividing by the resulting alpha keeps the colour straight: white at half coverage over a clear
  // pixel stays white, with alpha 128.
  glm::vec3 out = out_a > 0.f
                      ? (glm::vec3(color) * a + glm::vec3(dst) * dst.a * (1.f - a)) / out_a
                      : glm::vec3(0.f);
  px[0] = static_cast<std::uint8_t>(std::lround(glm::clamp(out.r, 0.f, 1.f) * 255.f));
  px[1] = static_cast<std::uint8_t>(std::lround(glm::clamp(out.g, 0.f, 1.f) * 255.f));
  px[2] = static_cast<std::uint8_t>(std::lround(glm::clamp(out.b, 0.f, 1.f) * 255.f));
  px[3] = static_cast<std::uint8_t>(std::lround(out_a * 255.f));
}

// Does no bounds check, unlike blend; x and y must lie inside the image.
glm::u8vec4 Image::at(int x, int y) const {
  const std::uint8_t* px = &rgba[static_cast<std::size_t>((y * size.x + x) * 4)];
  return {px[0], px[1], px[2], px[3]};
}

}  // namespace gt::raster
