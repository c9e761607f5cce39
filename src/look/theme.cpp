/*
 * Holds the ten shop themes in one constant table and answers lookups into it by id or index.
 * kBaseThemes spells the looks out; kThemes copies it and fills the first entry's balls from the
 * game's palette, and the public lookups read the copy. Table order is shop order, and the first
 * entry is both the default and the one patched, so it has to stay first. The last part gives a
 * tube style its outline and floor height for the vessel meshes and the shop pictures. Returned
 * spans and pointers refer to static storage, which lets ThemeLook keep a pointer to its theme.
 */
#include "look/theme.h"

#include <array>

#include "platform/render/palette.h"

namespace gt {
namespace {

// Turns 0..255 channels into the opaque 0..1 colours that Theme::balls holds: rgb8(255, 26, 88)
// gives about (1, 0.10, 0.35, 1). Nothing is clamped, so a channel above 255 would come out above
// 1.
constexpr glm::vec4 rgb8(int r, int g, int b) {
  return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f,
          static_cast<float>(b) / 255.f, 1.f};
}

// Water tints: pale, and only a third of the way over the backdrop, so the backdrop's
// character stays and no ball colour blends into it.
constexpr std::array<glm::vec4, 6> kClassicWater{{{0.55f, 0.75f, 0.95f, 0.30f}, {0.55f, 0.85f, 0.80f, 0.30f},
                                                 {0.70f, 0.68f, 0.95f, 0.30f}, {0.95f, 0.70f, 0.82f, 0.28f},
                                                 {0.65f, 0.88f, 0.70f, 0.28f}, {0.97f, 0.85f, 0.62f, 0.28f}}};
// Theme::water is a span over one of these arrays, so they must outlive the themes and may differ
// in length. The first tint also colours the theme's shop card, because paint_theme_picture reads
// water[0]: an array must not be empty, and reordering it changes the picture.
constexpr std::array<glm::vec4, 3> kCandyWater{{{1.f, 0.95f, 0.97f, 0.3f}, {0.95f, 0.85f, 1.f, 0.3f}, {1.f, 0.92f, 0.85f, 0.3f}}};
constexpr std::array<glm::vec4, 3> kSmileyWater{{{0.9f, 0.97f, 1.f, 0.3f}, {0.85f, 1.f, 0.95f, 0.3f}, {1.f, 1.f, 0.9f, 0.3f}}};
constexpr std::array<glm::vec4, 3> kMarbleWater{{{1.f, 0.95f, 0.85f, 0.3f}, {0.9f, 0.95f, 1.f, 0.3f}, {1.f, 0.9f, 0.8f, 0.3f}}};
constexpr std::array<glm::vec4, 3> kSugarWater{{{0.95f, 1.f, 0.98f, 0.3f}, {0.9f, 0.97f, 1.f, 0.3f}, {1.f, 1.f, 0.92f, 0.3f}}};
// From here to the planets the tints are dark, to suit dark backdrops. At alpha 0.3 this one moves
// the red of Metal's lower end from 0.07 to 0.139, while Candy's near-white first tint would lift
// it to about 0.35 and wash the slate out.
constexpr std::array<glm::vec4, 3> kMetalWater{{{0.3f, 0.35f, 0.45f, 0.3f}, {0.25f, 0.3f, 0.35f, 0.3f}, {0.35f, 0.35f, 0.4f, 0.3f}}};
constexpr std::array<glm::vec4, 3> kGemsWater{{{0.4f, 0.2f, 0.5f, 0.3f}, {0.25f, 0.15f, 0.45f, 0.3f}, {0.45f, 0.15f, 0.35f, 0.3f}}};
constexpr std::array<glm::vec4, 3> kNeonWater{{{0.15f, 0.1f, 0.35f, 0.3f}, {0.05f, 0.15f, 0.3f, 0.3f}, {0.25f, 0.05f, 0.25f, 0.3f}}};
constexpr std::array<glm::vec4, 3> kPlanetWater{{{0.2f, 0.2f, 0.4f, 0.3f}, {0.1f, 0.2f, 0.35f, 0.3f}, {0.3f, 0.15f, 0.35f, 0.3f}}};
constexpr std::array<glm::vec4, 3> kForestWater{{{0.85f, 0.95f, 0.8f, 0.3f}, {0.8f, 0.92f, 0.9f, 0.3f}, {0.95f, 0.95f, 0.8f, 0.3f}}};

// Colour ids keep their family across themes where they can (1 red, 2 blue, 3 yellow,
// 4 green), so a player's eye carries over. The note of each says why its twelve are safe;
// the look tests hold every palette to it, and the colour test of the window holds what is
// drawn (lit, through glass and water) to 20 CIEDE2000 or, for three finishes, 15.
const std::array<Theme, 10> kBaseThemes{{
    {"themeballcolor", "Classic", {},
     BallFinish::Glossy, BallShape::Sphere, TubeStyle::TestTube, {0.85f, 0.95f, 1.f, 0.28f}, kClassicWater,
     {0.40f, 0.50f, 0.82f}, {0.10f, 0.12f, 0.30f}, 0.25f, {1.f, 1.f, 1.f},
     "twelve hues on lightness steps of about 6 L*, so they part in colour and in grey; the "
     "lightest blue sits 22 Lab from the blue dusk sky, the darkest navy well above the night end"},
    {"themecandy", "Candy", {{
      rgb8(255, 26, 88), rgb8(11, 125, 236), rgb8(255, 223, 13), rgb8(24, 130, 69),
      rgb8(121, 36, 255), rgb8(252, 197, 166), rgb8(0, 245, 252), rgb8(180, 80, 2),
      rgb8(0, 4, 47), rgb8(1, 35, 6), rgb8(6, 255, 5), rgb8(187, 144, 255)}},
     BallFinish::Glossy, BallShape::Lentil, TubeStyle::Bottle, {0.95f, 0.6f, 0.75f, 0.35f}, kCandyWater,
     {1.f, 0.88f, 0.92f}, {0.95f, 0.70f, 0.80f}, 0.2f, {0.55f, 0.2f, 0.38f},
     "bold sweet-shop colours on a pale pink jar; white and pale pink are left out because they "
     "would melt into the pink, and the only pink ball is the deep magenta"},
    {"themeemoji", "Smiley", {{
      rgb8(255, 255, 98), rgb8(255, 48, 80), rgb8(78, 121, 0), rgb8(253, 80, 255),
      rgb8(255, 149, 67), rgb8(208, 246, 193), rgb8(205, 161, 164), rgb8(26, 48, 227),
      rgb8(129, 79, 32), rgb8(0, 185, 205), rgb8(13, 244, 16), rgb8(11, 37, 0)}},
     BallFinish::Face, BallShape::Sphere, TubeStyle::Beaker, {0.45f, 0.62f, 0.92f, 0.35f}, kSmileyWater,
     {0.55f, 0.82f, 1.f}, {0.30f, 0.55f, 0.95f}, 0.3f, {0.12f, 0.22f, 0.5f},
     "sunny colours with black and white for contrast; no sky blue is used because the sky is "
     "behind the faces, and the navy is far darker than the sky's darkest end"},
    {"thememarble", "Marbles", {{
      rgb8(255, 0, 3), rgb8(8, 117, 255), rgb8(255, 255, 0), rgb8(99, 123, 0),
      rgb8(96, 6, 250), rgb8(164, 229, 255), rgb8(145, 52, 103), rgb8(0, 10, 0),
      rgb8(253, 191, 216), rgb8(2, 122, 125), rgb8(19, 253, 93), rgb8(255, 136, 5)}},
     BallFinish::Marble, BallShape::Sphere, TubeStyle::Flask, {0.72f, 0.56f, 0.4f, 0.35f}, kMarbleWater,
     {0.96f, 0.88f, 0.72f}, {0.70f, 0.52f, 0.36f}, 0.2f, {0.42f, 0.26f, 0.14f},
     "rich marble colours on warm sand; white, tan and brown are left out so no marble hides in "
     "the sand, and the orange is far brighter than the sand's dark end"},
    {"themesugar", "Sugar cubes", {{
      rgb8(255, 80, 0), rgb8(112, 110, 255), rgb8(194, 255, 14), rgb8(16, 0, 168),
      rgb8(253, 16, 218), rgb8(255, 151, 26), rgb8(8, 13, 0), rgb8(111, 70, 4),
      rgb8(235, 191, 212), rgb8(53, 145, 154), rgb8(112, 9, 45), rgb8(28, 149, 66)}},
     BallFinish::Matte, BallShape::Cube, TubeStyle::Beaker, {0.35f, 0.65f, 0.58f, 0.35f}, kSugarWater,
     {0.80f, 0.96f, 0.90f}, {0.45f, 0.78f, 0.70f}, 0.2f, {0.12f, 0.38f, 0.34f},
     "matte cubes in strong colours over mint; mint and pale greens are left out and the one green "
     "is a deep grass green, well apart from the mint"},
    {"thememetal", "Metal", {{
      rgb8(255, 198, 0), rgb8(194, 87, 2), rgb8(255, 166, 170), rgb8(5, 134, 254),
      rgb8(56, 125, 82), rgb8(84, 5, 0), rgb8(0, 3, 163), rgb8(255, 255, 229),
      rgb8(13, 234, 252), rgb8(69, 255, 0), rgb8(211, 29, 120), rgb8(162, 112, 255)}},
     BallFinish::Metal, BallShape::Sphere, TubeStyle::Bottle, {0.8f, 0.85f, 0.95f, 0.3f}, kMetalWater,
     {0.26f, 0.30f, 0.40f}, {0.07f, 0.08f, 0.12f}, 0.3f, {1.f, 1.f, 1.f},
     "gold, copper, silver and bright anodised colours over a dark slate workshop; no dark metal "
     "is used, so every ball is lighter than the slate"},
    {"themegems", "Jewels", {{
      rgb8(197, 15, 26), rgb8(23, 114, 242), rgb8(255, 196, 6), rgb8(0, 165, 110),
      rgb8(140, 11, 174), rgb8(157, 96, 8), rgb8(43, 212, 255), rgb8(246, 109, 154),
      rgb8(174, 165, 255), rgb8(121, 255, 4), rgb8(255, 237, 206), rgb8(5, 104, 106)}},
     BallFinish::Glossy, BallShape::Gem, TubeStyle::Flask, {0.95f, 0.85f, 1.f, 0.3f}, kGemsWater,
     {0.30f, 0.14f, 0.40f}, {0.07f, 0.03f, 0.13f}, 0.35f, {1.f, 1.f, 1.f},
     "bright gem colours on dark velvet; no deep purple or dark stone is used, so every gem stands "
     "50 Lab or more from the velvet"},
    {"themeneon", "Neon", {{
      rgb8(214, 18, 41), rgb8(3, 70, 164), rgb8(252, 186, 0), rgb8(0, 255, 232),
      rgb8(137, 0, 165), rgb8(154, 89, 21), rgb8(111, 180, 255), rgb8(248, 101, 253),
      rgb8(255, 250, 218), rgb8(100, 246, 3), rgb8(248, 160, 155), rgb8(57, 130, 95)}},
     BallFinish::Glow, BallShape::Sphere, TubeStyle::TestTube, {0.7f, 0.8f, 1.f, 0.3f}, kNeonWater,
     {0.10f, 0.06f, 0.22f}, {0.01f, 0.01f, 0.05f}, 0.3f, {1.f, 1.f, 1.f},
     "neon tubes at full brightness against the night; every light is far brighter than the dark, "
     "and similar hues are split by lightness (cyan and aqua, red and peach)"},
    {"themeplanet", "Planets", {{
      rgb8(201, 56, 3), rgb8(29, 131, 255), rgb8(238, 246, 190), rgb8(0, 200, 124),
      rgb8(143, 22, 224), rgb8(255, 165, 29), rgb8(63, 220, 255), rgb8(247, 112, 193),
      rgb8(255, 226, 255), rgb8(155, 255, 0), rgb8(135, 119, 115), rgb8(8, 104, 107)}},
     BallFinish::Marble, BallShape::Sphere, TubeStyle::TestTube, {0.75f, 0.8f, 1.f, 0.3f}, kPlanetWater,
     {0.12f, 0.12f, 0.28f}, {0.02f, 0.02f, 0.07f}, 0.4f, {1.f, 1.f, 1.f},
     "banded planets in sunlit colours against deep space; none is darker than a mid tone, so all "
     "stand out from the black"},
    {"themeforest", "Forest", {{
      rgb8(253, 41, 3), rgb8(136, 27, 245), rgb8(255, 241, 23), rgb8(255, 253, 253),
      rgb8(109, 0, 66), rgb8(254, 116, 0), rgb8(11, 143, 254), rgb8(247, 127, 252),
      rgb8(6, 30, 5), rgb8(111, 74, 70), rgb8(0, 146, 126), rgb8(0, 255, 93)}},
     BallFinish::Matte, BallShape::Sphere, TubeStyle::Bottle, {0.4f, 0.62f, 0.42f, 0.35f}, kForestWater,
     {0.62f, 0.80f, 0.55f}, {0.16f, 0.32f, 0.20f}, 0.25f, {0.1f, 0.3f, 0.15f},
     "painted wooden beads on a forest green; green beads are left out except a bright lime and a "
     "teal, which sit far from the leaves in lightness and hue"},
}};

// The classic balls are the game's own palette.
const std::array<Theme, 10> kThemes = [] {
  // The copy needs kBaseThemes to be initialised already, which holds because that table is
  // defined earlier in this same source file. Index 0 below means Classic by position, not by id.
  std::array<Theme, 10> out = kBaseThemes;
  auto classic = ball_palette();
  // Palette entry 0 becomes colour id 1, since balls[i] belongs to id i + 1. The loop stops at the
  // shorter of the two lists; with fewer than twelve palette entries the remaining balls would
  // keep the zero colour that the empty braces gave them.
  for (std::size_t i = 0; i < out[0].balls.size() && i < classic.size(); ++i) out[0].balls[i] = classic[i].color;
  return out;
}();

}  // namespace

// The span covers the patched table, so Classic comes with its real colours. Callers may hold
// references to its elements for the life of the process, as the painters made by theme_pictures
// do.
std::span<const Theme> themes() { return kThemes; }

// The sign is tested before the cast, because -1 turned into a size would index far outside the
// table. An empty id matches no entry and gives null; falling back to the default theme is left to
// the caller.
const Theme* find_theme(std::string_view id) {
  int i = theme_index(id);
  return i < 0 ? nullptr : &kThemes[static_cast<std::size_t>(i)];
}

// Compares whole ids, case included, from the front, so if two entries shared an id the later one
// could not be found. "thememetal" gives 5, its place in the shop order.
int theme_index(std::string_view id) {
  for (std::size_t i = 0; i < kThemes.size(); ++i)
    if (kThemes[i].id == id) return static_cast<int>(i);
  return -1;
}

// Returns the two bare backdrop ends first and then two colours per tint: 14 for Classic with its
// six tints, 8 for a theme with three. The backdrop's glow and the tube's glass tint are not mixed
// in.
std::vector<glm::vec3> theme_background_colors(const Theme& theme) {
  std::vector<glm::vec3> out = {theme.backdrop_top, theme.backdrop_bottom};
  for (const glm::vec4& w : theme.water) {
    // The tint's alpha is the mixing weight. Classic's top (0.40, 0.50, 0.82) under its first tint
    // at 0.30 becomes 0.7 * 0.40 + 0.3 * 0.55 = 0.445 in red, and about (0.445, 0.575, 0.859) in
    // full.
    out.push_back(glm::mix(theme.backdrop_top, glm::vec3(w), w.a));
    out.push_back(glm::mix(theme.backdrop_bottom, glm::vec3(w), w.a));
  }
  return out;
}

namespace {
// Outlines in radii of the classic tube (0.165 world units; its rim at 1.25).
constexpr float kR = 1.f / 0.165f;
// Lets the outlines be written in the classic tube's world units while they are stored in radii:
// at(0.165f, 1.25f) becomes (1, 7.58), a point on the wall at kTubeRimHeight. Scaling by a board's
// tube radius turns them back into world units.
constexpr glm::vec2 at(float r, float y) { return {r * kR, y * kR}; }

// The first seven points follow a quarter circle of radius 0.165 about a centre 0.165 above the
// bottom; the rest climb the straight wall. ThemeLook builds the board's test tube with make_tube
// instead of these points, so a change here reaches the shop picture but not the board's mesh.
constexpr std::array<glm::vec2, 12> kTestTube{{
    at(0.f, 0.f), at(0.043f, 0.006f), at(0.083f, 0.022f), at(0.117f, 0.048f), at(0.143f, 0.083f),
    at(0.159f, 0.122f), at(0.165f, 0.165f), at(0.165f, 0.4f), at(0.165f, 0.7f), at(0.165f, 1.f),
    at(0.165f, 1.2f), at(0.165f, 1.25f)}};
// A round-bottomed flask: a bulb of 0.21 round its centre at 0.25, a neck of 0.17 above, wide
// enough for a cut gem's girdle.
constexpr std::array<glm::vec2, 14> kFlask{{
    at(0.f, 0.04f), at(0.065f, 0.05f), at(0.123f, 0.08f), at(0.17f, 0.127f), at(0.2f, 0.185f),
    at(0.21f, 0.25f), at(0.2f, 0.315f), at(0.186f, 0.36f), at(0.176f, 0.4f), at(0.17f, 0.44f),
    at(0.17f, 0.9f), at(0.17f, 1.2f), at(0.176f, 1.235f), at(0.182f, 1.25f)}};
// A bottle: a flat, thick-based body, a sloping shoulder, a neck with a rolled rim; the neck
// lets a sweet as wide as a ball through.
constexpr std::array<glm::vec2, 15> kBottle{{
    at(0.f, 0.f), at(0.16f, 0.f), at(0.19f, 0.012f), at(0.2f, 0.045f), at(0.2f, 0.5f),
    at(0.2f, 0.8f), at(0.197f, 0.85f), at(0.188f, 0.89f), at(0.178f, 0.93f), at(0.172f, 0.97f),
    at(0.172f, 1.17f), at(0.182f, 1.185f), at(0.184f, 1.225f), at(0.178f, 1.24f), at(0.176f, 1.25f)}};
// A beaker: a flat base and straight sides that open a little towards a flared rim.
constexpr std::array<glm::vec2, 8> kBeaker{{
    at(0.f, 0.f), at(0.16f, 0.f), at(0.185f, 0.008f), at(0.195f, 0.03f), at(0.198f, 0.08f),
    at(0.203f, 0.7f), at(0.207f, 1.2f), at(0.217f, 1.25f)}};
}  // namespace

// Each outline starts on the axis, at radius 0, and ends at the rim. tube_polygon depends on that
// start when it mirrors the points, because it leaves the first one out of the second half. A new
// style needs a case here, in tube_floor and an outline that keeps this order.
std::span<const glm::vec2> tube_outline(TubeStyle style) {
  switch (style) {
    case TubeStyle::TestTube: return kTestTube;
    case TubeStyle::Flask: return kFlask;
    case TubeStyle::Bottle: return kBottle;
    case TubeStyle::Beaker: return kBeaker;
  }
  // Reached only by a value outside the enum, which then gets the classic tube.
  return kTestTube;
}

float tube_floor(TubeStyle style) {
  // The lowest ball's lowest point stands at 0.075 (a sphere) and higher for the other shapes;
  // flat vessels get a glass base below it.
  switch (style) {
    // In radii this is about 0.303; tube_mesh_of multiplies it by the tube radius of 0.165 and
    // gets 0.05 world units again. With the lowest sphere's underside at 0.075, that leaves 0.025
    // between glass and ball, so a thicker base soon touches it.
    case TubeStyle::Bottle:
    case TubeStyle::Beaker: return 0.05f * kR;
    // Round-bottomed vessels get no raised floor.
    case TubeStyle::Flask:
    case TubeStyle::TestTube: return 0.f;
  }
  return 0.f;
}

}  // namespace gt
