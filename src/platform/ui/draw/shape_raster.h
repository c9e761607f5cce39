#pragma once
// Anti-aliased shapes rasterised on the CPU from signed distances (negative inside). Used to
// draw the interface's sprites and the built-in stroke font at start-up. Any thread.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace gt::raster {

/// Distance to a disc of radius `r` centred on `c`.
float circle(glm::vec2 p, glm::vec2 c, float r);
/// Distance to a box centred on `c` with half extents `half` and corners rounded by `r`.
float rounded_box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r);
/// Distance to a capsule: the segment a..b thickened by `r`.
float capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r);
/// Distance to a simple polygon (either winding).
float polygon(glm::vec2 p, std::span<const glm::vec2> points);
/// Distance to a ring (circle of radius `r`, `thickness` wide) limited to the angles from
/// `from` to `to` radians, counter-clockwise with y up; round ends.
float arc(glm::vec2 p, glm::vec2 c, float r, float thickness, float from, float to);

/// An RGBA8 image with straight alpha, rows from the top.
struct Image {
  glm::ivec2 size{0};
  std::vector<std::uint8_t> rgba;

  Image() = default;
  explicit Image(glm::ivec2 s) : size(s), rgba(static_cast<std::size_t>(s.x * s.y * 4), 0) {}
  /// Pixel (x, y) composited under `coverage` (0..1) of `color` (straight alpha, sRGB 0..1).
  void blend(int x, int y, glm::vec4 color, float coverage);
  glm::u8vec4 at(int x, int y) const;
};

/// Coverage of a pixel whose centre lies `d` pixels from the edge (a one-pixel ramp).
inline float coverage(float d) { return glm::clamp(0.5f - d, 0.f, 1.f); }

}  // namespace gt::raster
