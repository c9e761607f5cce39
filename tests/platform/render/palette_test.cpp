/*
 * Checks that the ball colours can be told apart and that the colour difference formula gives
 * known results. The palette test compares every pair of colours in Lab space, by lightness alone
 * and by full distance. The formula test uses fixed Lab pairs and does not depend on the palette.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/palette.h"

namespace gt {
namespace {

TEST(BallPalette, ColoursStayApartInColourAndInGreyscale) {
  auto palette = ball_palette();
  ASSERT_GE(palette.size(), 12u);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    EXPECT_EQ(palette[i].color.a, 1.f);
    for (std::size_t j = i + 1; j < palette.size(); ++j) {
      glm::vec3 a = srgb_to_lab(glm::vec3(palette[i].color));
      glm::vec3 b = srgb_to_lab(glm::vec3(palette[j].color));
      // Lightness gaps limit the palette's size: twelve colours 6 apart already span 11 * 6 = 66
      // of the 0 to 100 range, and eighteen would need 102.
      EXPECT_GE(std::abs(a.x - b.x), 6.f)
          << palette[i].name << " and " << palette[j].name << " print as the same grey";
      EXPECT_GE(glm::distance(a, b), 29.f) << palette[i].name << " and " << palette[j].name;
      EXPECT_NE(palette[i].name, palette[j].name);
    }
  }
}

// Pairs from the published CIEDE2000 test data: the blue region's rotation term, the
// hue average across 0 degrees, near-greys and a large difference.
TEST(Ciede2000, MatchesThePublishedTestPairs) {
  struct Pair {
    glm::vec3 a, b;
    float expected;
  };
  const Pair pairs[] = {
      {{50.f, 2.6772f, -79.7751f}, {50.f, 0.f, -82.7485f}, 2.0425f},
      {{50.f, -1.3802f, -84.2814f}, {50.f, 0.f, -82.7485f}, 1.0000f},
      {{50.f, 2.5f, 0.f}, {50.f, 0.f, -2.5f}, 4.3065f},
      {{50.f, 2.5f, 0.f}, {73.f, 25.f, -18.f}, 27.1492f},
      {{2.0776f, 0.0795f, -1.1350f}, {0.9033f, -0.0636f, -0.5514f}, 0.9082f},
      {{90.8027f, -2.0831f, 1.4410f}, {91.1528f, -1.6435f, 0.0447f}, 1.4441f},
  };
  // Both orders are checked, since a sign slip in the hue difference could show in one direction
  // only. The tolerance allows for expected values rounded to four decimals.
  for (const Pair& p : pairs) {
    EXPECT_NEAR(ciede2000(p.a, p.b), p.expected, 1e-3f) << p.a.x << "," << p.a.y << "," << p.a.z;
    EXPECT_NEAR(ciede2000(p.b, p.a), p.expected, 1e-3f) << "symmetric";
  }
  EXPECT_EQ(ciede2000({40.f, 10.f, -5.f}, {40.f, 10.f, -5.f}), 0.f);
}

}  // namespace
}  // namespace gt
