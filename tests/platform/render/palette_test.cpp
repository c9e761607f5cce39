#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/palette.h"

namespace gt {
namespace {

// sRGB (0..1) to CIE Lab under D65.
glm::vec3 to_lab(glm::vec3 srgb) {
  auto lin = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
  glm::vec3 l{lin(srgb.r), lin(srgb.g), lin(srgb.b)};
  float x = (0.4124f * l.r + 0.3576f * l.g + 0.1805f * l.b) / 0.95047f;
  float y = 0.2126f * l.r + 0.7152f * l.g + 0.0722f * l.b;
  float z = (0.0193f * l.r + 0.1192f * l.g + 0.9505f * l.b) / 1.08883f;
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.f / 116.f; };
  return {116.f * f(y) - 16.f, 500.f * (f(x) - f(y)), 200.f * (f(y) - f(z))};
}

TEST(BallPalette, ColoursStayApartInColourAndInGreyscale) {
  auto palette = ball_palette();
  ASSERT_GE(palette.size(), 12u);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    EXPECT_EQ(palette[i].color.a, 1.f);
    for (std::size_t j = i + 1; j < palette.size(); ++j) {
      glm::vec3 a = to_lab(glm::vec3(palette[i].color));
      glm::vec3 b = to_lab(glm::vec3(palette[j].color));
      EXPECT_GE(std::abs(a.x - b.x), 6.f)
          << palette[i].name << " and " << palette[j].name << " print as the same grey";
      EXPECT_GE(glm::distance(a, b), 29.f) << palette[i].name << " and " << palette[j].name;
      EXPECT_NE(palette[i].name, palette[j].name);
    }
  }
}

}  // namespace
}  // namespace gt
