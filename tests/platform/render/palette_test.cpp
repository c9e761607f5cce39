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
      EXPECT_GE(std::abs(a.x - b.x), 6.f)
          << palette[i].name << " and " << palette[j].name << " print as the same grey";
      EXPECT_GE(glm::distance(a, b), 29.f) << palette[i].name << " and " << palette[j].name;
      EXPECT_NE(palette[i].name, palette[j].name);
    }
  }
}

}  // namespace
}  // namespace gt
