#include "platform/render/palette.h"

#include <array>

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

}  // namespace gt
