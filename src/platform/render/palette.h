#pragma once
// Colour sets of the look: ball colours chosen to stay apart in hue and in lightness, so
// they also read apart in greyscale and for most colour-blind players.

#include <span>
#include <string_view>

#include <glm/glm.hpp>

namespace gt {

struct PaletteColor {
  std::string_view name;
  glm::vec4 color;  // sRGB 0..1, opaque
};

/// At least 12 ball colours; every two differ by 6 or more in CIE L* and 29 or more in
/// CIE Lab distance. The first four are the classic red, blue, yellow and green.
/// Static storage: the span stays valid for the program's life.
std::span<const PaletteColor> ball_palette();

/// sRGB (0..1) to CIE L*a*b* under the D65 white: L* 0..100. Distances in this space follow
/// how far apart two colours look (CIE76 difference).
glm::vec3 srgb_to_lab(glm::vec3 srgb);
/// CIE76 difference of two sRGB colours.
float lab_distance(glm::vec3 a, glm::vec3 b);
/// CIEDE2000 difference of two CIE L*a*b* colours: closer to what an eye judges than CIE76,
/// above all among saturated blues and near greys.
float ciede2000(glm::vec3 lab1, glm::vec3 lab2);

}  // namespace gt
