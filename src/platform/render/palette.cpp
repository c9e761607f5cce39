#include "platform/render/palette.h"

#include <array>
#include <cmath>

namespace gt {
namespace {
constexpr glm::vec4 rgb8(int r, int g, int b) {
  return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f,
          static_cast<float>(b) / 255.f, 1.f};
}

// Lightness steps of about 6.4 L* from 22 to 92, one hue per step; the hues were picked so
// that neighbours in lightness are far apart in hue.
constexpr std::array<PaletteColor, 12> kBallPalette{{
    {"Red", rgb8(220, 33, 33)},
    {"Blue", rgb8(46, 125, 246)},
    {"Yellow", rgb8(255, 235, 40)},
    {"Green", rgb8(74, 204, 74)},
    {"Violet", rgb8(127, 18, 182)},
    {"Orange", rgb8(250, 129, 8)},
    {"Sky", rgb8(112, 207, 255)},
    {"Magenta", rgb8(236, 82, 204)},
    {"Teal", rgb8(0, 108, 108)},
    {"Lime", rgb8(182, 231, 39)},
    {"Indigo", rgb8(24, 40, 137)},
    {"Forest", rgb8(13, 78, 32)},
}};
}  // namespace

std::span<const PaletteColor> ball_palette() { return kBallPalette; }

glm::vec3 srgb_to_lab(glm::vec3 srgb) {
  auto lin = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
  glm::vec3 l{lin(srgb.r), lin(srgb.g), lin(srgb.b)};
  float x = (0.4124f * l.r + 0.3576f * l.g + 0.1805f * l.b) / 0.95047f;
  float y = 0.2126f * l.r + 0.7152f * l.g + 0.0722f * l.b;
  float z = (0.0193f * l.r + 0.1192f * l.g + 0.9505f * l.b) / 1.08883f;
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.f / 116.f; };
  return {116.f * f(y) - 16.f, 500.f * (f(x) - f(y)), 200.f * (f(y) - f(z))};
}

float lab_distance(glm::vec3 a, glm::vec3 b) { return glm::distance(srgb_to_lab(a), srgb_to_lab(b)); }

}  // namespace gt
