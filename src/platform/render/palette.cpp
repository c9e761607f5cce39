/*
 * Supplies the fixed ball colours and measures how different two colours look. srgb_to_lab() feeds
 * the plain Lab distance; ciede2000() expects colours already converted to Lab, so sRGB values
 * must pass through srgb_to_lab() first. The functions keep no state.
 */
#include "platform/render/palette.h"

#include <array>
#include <cmath>

namespace gt {
namespace {
constexpr glm::vec4 rgb8(int r, int g, int b) {
  return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f,
          static_cast<float>(b) / 255.f, 1.f};
}

// Lightness steps of 6 L* or more, one hue per step, so neighbours in lightness are far apart
// in hue. Tuned on the drawn board: lit, through glass and water, every two stand 20 or more
// apart in CIEDE2000 (the window's colour test holds them to it).
constexpr std::array<PaletteColor, 12> kBallPalette{{
    {"Red", rgb8(218, 2, 0)},
    {"Blue", rgb8(0, 118, 255)},
    {"Cream", rgb8(255, 255, 209)},
    {"Green", rgb8(11, 206, 159)},
    {"Violet", rgb8(136, 19, 120)},
    {"Coral", rgb8(241, 135, 94)},
    {"Ice", rgb8(189, 212, 254)},
    {"Magenta", rgb8(224, 103, 154)},
    {"Teal", rgb8(24, 102, 102)},
    {"Lime", rgb8(158, 255, 2)},
    {"Indigo", rgb8(2, 4, 76)},
    {"Forest", rgb8(28, 63, 0)},
}};
}  // namespace

std::span<const PaletteColor> ball_palette() { return kBallPalette; }

glm::vec3 srgb_to_lab(glm::vec3 srgb) {
  // Undoes the sRGB curve, as the matrix below needs linear light; near black the curve is a
  // straight line.
  auto lin = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
  glm::vec3 l{lin(srgb.r), lin(srgb.g), lin(srgb.b)};
  float x = (0.4124f * l.r + 0.3576f * l.g + 0.1805f * l.b) / 0.95047f;
  float y = 0.2126f * l.r + 0.7152f * l.g + 0.0722f * l.b;
  float z = (0.0193f * l.r + 0.1192f * l.g + 0.9505f * l.b) / 1.08883f;
  // The cube root is infinitely steep at 0, so small values take a line instead. Black gives f =
  // 16/116 and so L* = 0; white gives f = 1 and L* = 100.
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.f / 116.f; };
  return {116.f * f(y) - 16.f, 500.f * (f(x) - f(y)), 200.f * (f(y) - f(z))};
}

float lab_distance(glm::vec3 a, glm::vec3 b) { return glm::distance(srgb_to_lab(a), srgb_to_lab(b)); }

float ciede2000(glm::vec3 lab1, glm::vec3 lab2) {
  // In double: the hue terms take differences of nearly equal angles.
  constexpr double kPi = 3.14159265358979323846;
  auto deg = [](double r) { return r * 180.0 / kPi; };
  auto rad = [](double d) { return d * kPi / 180.0; };
  const double l1 = lab1.x, a1 = lab1.y, b1 = lab1.z, l2 = lab2.x, a2 = lab2.y, b2 = lab2.z;
  const double c_mean = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2.0;
  const double c7 = std::pow(c_mean, 7.0);
  // Stretches a* for weak colours: g is 0.5 at zero chroma, making a* 1.5 times as long, and falls
  // towards 0 as chroma grows.
  const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + std::pow(25.0, 7.0))));
  const double ap1 = a1 * (1.0 + g), ap2 = a2 * (1.0 + g);
  const double cp1 = std::hypot(ap1, b1), cp2 = std::hypot(ap2, b2);
  auto hue = [&](double b, double ap) {
    // A pure grey has no hue; 0 is a placeholder that the sums below rely on.
    if (b == 0.0 && ap == 0.0) return 0.0;
    double h = deg(std::atan2(b, ap));
    return h < 0.0 ? h + 360.0 : h;
  };
  const double hp1 = hue(b1, ap1), hp2 = hue(b2, ap2);
  const double dl = l2 - l1, dc = cp2 - cp1;
  double dh = 0.0;
  if (cp1 * cp2 != 0.0) {
    dh = hp2 - hp1;
    // Takes the short way round the circle: from 350 to 10 the raw difference is -340, which
    // becomes 20.
    if (dh > 180.0) dh -= 360.0;
    else if (dh < -180.0) dh += 360.0;
  }
  const double dH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2.0));
  const double lp = (l1 + l2) / 2.0, cp = (cp1 + cp2) / 2.0;
  double hp = hp1 + hp2;
  // With a grey on either side hp stays the plain sum, which is the other colour's hue because the
  // grey's is 0. Otherwise hues over 180 apart are averaged across the wrap: 350 and 20 give 5,
  // 340 and 10 give 355.
  if (cp1 * cp2 != 0.0) {
    if (std::abs(hp1 - hp2) <= 180.0) hp /= 2.0;
    else hp = hp < 360.0 ? (hp + 360.0) / 2.0 : (hp - 360.0) / 2.0;
  }
  const double t = 1.0 - 0.17 * std::cos(rad(hp - 30.0)) + 0.24 * std::cos(rad(2.0 * hp)) +
                   0.32 * std::cos(rad(3.0 * hp + 6.0)) - 0.20 * std::cos(rad(4.0 * hp - 63.0));
  const double d_theta = 30.0 * std::exp(-std::pow((hp - 275.0) / 25.0, 2.0));
  const double cp7 = std::pow(cp, 7.0);
  const double rc = 2.0 * std::sqrt(cp7 / (cp7 + std::pow(25.0, 7.0)));
  // Lightness differences count in full at a mean L* of 50 and less towards black or white.
  const double sl = 1.0 + 0.015 * (lp - 50.0) * (lp - 50.0) / std::sqrt(20.0 + (lp - 50.0) * (lp - 50.0));
  const double sc = 1.0 + 0.045 * cp, sh = 1.0 + 0.015 * cp * t;
  // Couples the chroma and hue differences around hue 275, the blues; away from there d_theta
  // fades to 0 and the term vanishes.
  const double rt = -std::sin(rad(2.0 * d_theta)) * rc;
  const double tl = dl / sl, tc = dc / sc, th = dH / sh;
  return static_cast<float>(std::sqrt(tl * tl + tc * tc + th * th + rt * tc * th));
}

}  // namespace gt
