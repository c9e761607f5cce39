#pragma once
// The themes of the shop: everything a theme changes on the board, as plain data. A theme is
// one look for the whole board: the balls (their twelve colours, surface and shape), the tubes
// (shape and glass), the water tints and the backdrop.

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace gt {

/// How a ball's surface is shaded.
enum class BallFinish { Glossy, Matte, Metal, Marble, Face, Glow };
/// The body of a ball.
enum class BallShape { Sphere, Lentil, Cube, Gem };
/// The vessel the balls stand in.
enum class TubeStyle { TestTube, Flask, Bottle, Beaker };

struct Theme {
  /// The shop id (`IDshop`), also the store key of its owned flag. Short enough to stay in a
  /// string's own buffer, so reading the theme in use never touches the heap.
  std::string_view id;
  /// What the shop calls it.
  std::string_view name;
  /// Colour ids 1..12, sRGB 0..1, opaque.
  std::array<glm::vec4, 12> balls;
  BallFinish finish;
  BallShape shape;
  TubeStyle tube;
  /// The tube's glass tint; alpha is its face-on opacity.
  glm::vec4 glass;
  /// The water tints drawn from at every build (alpha = how much they tint).
  std::span<const glm::vec4> water;
  /// Backdrop gradient, top and bottom of the screen, and the glow behind the board.
  glm::vec3 backdrop_top;
  glm::vec3 backdrop_bottom;
  float glow;
  /// Colour of the text drawn straight on the backdrop (the level label).
  glm::vec3 ink;
  /// Why the twelve colours read apart from one another and from what lies behind them.
  std::string_view palette_note;
};

/// The theme id that is always owned and drawn when no known theme is in use.
inline constexpr std::string_view kDefaultThemeId = "themeballcolor";

/// Every theme, in shop order; the first is the default. Static storage.
std::span<const Theme> themes();
/// The theme of `id`, or null when no theme has that id.
const Theme* find_theme(std::string_view id);
/// Index of `id` in themes(), or -1.
int theme_index(std::string_view id);

/// The colours the balls of `theme` are seen against: the backdrop's two ends, each under every
/// water tint. Used to keep the palette apart from its background.
std::vector<glm::vec3> theme_background_colors(const Theme& theme);

/// The outer outline of a tube style in the (radius, height) half-plane, bottom centre first,
/// measured in radii of the classic test tube (its rim stands at kTubeRimHeight). Shared by
/// the board's meshes and the shop's pictures so both show the same shape. Static storage.
std::span<const glm::vec2> tube_outline(TubeStyle style);
/// Height of the inner floor of a tube style in the same units (a thick glass base lifts it).
float tube_floor(TubeStyle style);
inline constexpr float kTubeRimHeight = 1.25f / 0.165f;

}  // namespace gt
