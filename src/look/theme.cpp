#include "look/theme.h"

#include <array>

#include "platform/render/palette.h"

namespace gt {
namespace {

constexpr glm::vec4 rgb8(int r, int g, int b) {
  return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f,
          static_cast<float>(b) / 255.f, 1.f};
}

// Water tints: pale, and only a third of the way over the backdrop, so the backdrop's
// character stays and no ball colour blends into it.
constexpr std::array<glm::vec4, 6> kClassicWater{{{0.55f, 0.75f, 0.95f, 0.30f}, {0.55f, 0.85f, 0.80f, 0.30f},
                                                 {0.70f, 0.68f, 0.95f, 0.30f}, {0.95f, 0.70f, 0.82f, 0.28f},
                                                 {0.65f, 0.88f, 0.70f, 0.28f}, {0.97f, 0.85f, 0.62f, 0.28f}}};
constexpr std::array<glm::vec4, 3> kCandyWater{{{1.f, 0.95f, 0.97f, 0.3f}, {0.95f, 0.85f, 1.f, 0.3f}, {1.f, 0.92f, 0.85f, 0.3f}}};
constexpr std::array<glm::vec4, 3> kSmileyWater{{{0.9f, 0.97f, 1.f, 0.3f}, {0.85f, 1.f, 0.95f, 0.3f}, {1.f, 1.f, 0.9f, 0.3f}}};
constexpr std::array<glm::vec4, 3> kMarbleWater{{{1.f, 0.95f, 0.85f, 0.3f}, {0.9f, 0.95f, 1.f, 0.3f}, {1.f, 0.9f, 0.8f, 0.3f}}};
constexpr std::array<glm::vec4, 3> kSugarWater{{{0.95f, 1.f, 0.98f, 0.3f}, {0.9f, 0.97f, 1.f, 0.3f}, {1.f, 1.f, 0.92f, 0.3f}}};
constexpr std::array<glm::vec4, 3> kMetalWater{{{0.3f, 0.35f, 0.45f, 0.3f}, {0.25f, 0.3f, 0.35f, 0.3f}, {0.35f, 0.35f, 0.4f, 0.3f}}};
constexpr std::array<glm::vec4, 3> kGemsWater{{{0.4f, 0.2f, 0.5f, 0.3f}, {0.25f, 0.15f, 0.45f, 0.3f}, {0.45f, 0.15f, 0.35f, 0.3f}}};
constexpr std::array<glm::vec4, 3> kNeonWater{{{0.15f, 0.1f, 0.35f, 0.3f}, {0.05f, 0.15f, 0.3f, 0.3f}, {0.25f, 0.05f, 0.25f, 0.3f}}};
constexpr std::array<glm::vec4, 3> kPlanetWater{{{0.2f, 0.2f, 0.4f, 0.3f}, {0.1f, 0.2f, 0.35f, 0.3f}, {0.3f, 0.15f, 0.35f, 0.3f}}};
constexpr std::array<glm::vec4, 3> kForestWater{{{0.85f, 0.95f, 0.8f, 0.3f}, {0.8f, 0.92f, 0.9f, 0.3f}, {0.95f, 0.95f, 0.8f, 0.3f}}};

// Colour ids keep their family across themes where they can (1 red, 2 blue, 3 yellow,
// 4 green), so a player's eye carries over. The note of each says why its twelve are safe;
// the look tests hold every palette to it.
const std::array<Theme, 10> kBaseThemes{{
    {"themeballcolor", "Classic", {},
     BallFinish::Glossy, BallShape::Sphere, TubeStyle::TestTube, {0.85f, 0.95f, 1.f, 0.28f}, kClassicWater,
     {0.40f, 0.50f, 0.82f}, {0.10f, 0.12f, 0.30f}, 0.25f, {1.f, 1.f, 1.f},
     "twelve hues on lightness steps of about 6 L*, so they part in colour and in grey; the "
     "lightest blue sits 22 Lab from the blue dusk sky, the darkest navy well above the night end"},
    {"themecandy", "Candy", {{
      rgb8(230, 25, 45), rgb8(30, 90, 220), rgb8(255, 215, 0), rgb8(40, 175, 60),
      rgb8(120, 40, 160), rgb8(255, 120, 0), rgb8(0, 200, 210), rgb8(110, 60, 30),
      rgb8(20, 20, 30), rgb8(0, 100, 50), rgb8(150, 220, 40), rgb8(230, 60, 190)}},
     BallFinish::Glossy, BallShape::Lentil, TubeStyle::Bottle, {0.85f, 0.42f, 0.62f, 0.9f}, kCandyWater,
     {1.f, 0.88f, 0.92f}, {0.95f, 0.70f, 0.80f}, 0.2f, {0.55f, 0.2f, 0.38f},
     "bold sweet-shop colours on a pale pink jar; white and pale pink are left out because they "
     "would melt into the pink, and the only pink ball is the deep magenta"},
    {"themeemoji", "Smiley", {{
      rgb8(255, 210, 0), rgb8(235, 40, 40), rgb8(40, 190, 70), rgb8(150, 60, 200),
      rgb8(255, 130, 20), rgb8(250, 250, 250), rgb8(255, 120, 190), rgb8(30, 40, 120),
      rgb8(120, 70, 30), rgb8(0, 150, 140), rgb8(190, 240, 60), rgb8(30, 30, 30)}},
     BallFinish::Face, BallShape::Sphere, TubeStyle::Beaker, {0.25f, 0.45f, 0.8f, 0.8f}, kSmileyWater,
     {0.55f, 0.82f, 1.f}, {0.30f, 0.55f, 0.95f}, 0.3f, {0.12f, 0.22f, 0.5f},
     "sunny colours with black and white for contrast; no sky blue is used because the sky is "
     "behind the faces, and the navy is far darker than the sky's darkest end"},
    {"thememarble", "Marbles", {{
      rgb8(200, 20, 40), rgb8(20, 80, 200), rgb8(255, 230, 50), rgb8(30, 150, 70),
      rgb8(110, 30, 150), rgb8(0, 180, 220), rgb8(120, 10, 60), rgb8(20, 20, 40),
      rgb8(240, 100, 200), rgb8(0, 110, 110), rgb8(160, 230, 60), rgb8(255, 140, 0)}},
     BallFinish::Marble, BallShape::Sphere, TubeStyle::Flask, {0.62f, 0.44f, 0.28f, 0.85f}, kMarbleWater,
     {0.96f, 0.88f, 0.72f}, {0.70f, 0.52f, 0.36f}, 0.2f, {0.42f, 0.26f, 0.14f},
     "rich marble colours on warm sand; white, tan and brown are left out so no marble hides in "
     "the sand, and the orange is far brighter than the sand's dark end"},
    {"themesugar", "Sugar cubes", {{
      rgb8(230, 50, 60), rgb8(50, 90, 210), rgb8(255, 220, 60), rgb8(20, 30, 110),
      rgb8(140, 60, 190), rgb8(255, 140, 40), rgb8(40, 40, 50), rgb8(120, 70, 40),
      rgb8(255, 140, 200), rgb8(0, 120, 170), rgb8(160, 30, 90), rgb8(90, 180, 50)}},
     BallFinish::Matte, BallShape::Cube, TubeStyle::Beaker, {0.2f, 0.55f, 0.48f, 0.8f}, kSugarWater,
     {0.80f, 0.96f, 0.90f}, {0.45f, 0.78f, 0.70f}, 0.2f, {0.12f, 0.38f, 0.34f},
     "matte cubes in strong colours over mint; mint and pale greens are left out and the one green "
     "is a deep grass green, well apart from the mint"},
    {"thememetal", "Metal", {{
      rgb8(255, 200, 40), rgb8(210, 105, 50), rgb8(245, 160, 160), rgb8(60, 120, 230),
      rgb8(40, 170, 90), rgb8(200, 30, 50), rgb8(150, 70, 200), rgb8(235, 235, 235),
      rgb8(0, 190, 200), rgb8(190, 230, 60), rgb8(230, 60, 180), rgb8(150, 170, 255)}},
     BallFinish::Metal, BallShape::Sphere, TubeStyle::Bottle, {0.8f, 0.85f, 0.95f, 0.3f}, kMetalWater,
     {0.26f, 0.30f, 0.40f}, {0.07f, 0.08f, 0.12f}, 0.3f, {1.f, 1.f, 1.f},
     "gold, copper, silver and bright anodised colours over a dark slate workshop; no dark metal "
     "is used, so every ball is lighter than the slate"},
    {"themegems", "Jewels", {{
      rgb8(240, 30, 60), rgb8(40, 110, 255), rgb8(255, 220, 40), rgb8(40, 210, 110),
      rgb8(190, 90, 255), rgb8(255, 140, 30), rgb8(100, 230, 255), rgb8(255, 110, 200),
      rgb8(245, 245, 255), rgb8(170, 255, 80), rgb8(255, 180, 150), rgb8(0, 170, 170)}},
     BallFinish::Glossy, BallShape::Gem, TubeStyle::Flask, {0.95f, 0.85f, 1.f, 0.3f}, kGemsWater,
     {0.30f, 0.14f, 0.40f}, {0.07f, 0.03f, 0.13f}, 0.35f, {1.f, 1.f, 1.f},
     "bright gem colours on dark velvet; no deep purple or dark stone is used, so every gem stands "
     "50 Lab or more from the velvet"},
    {"themeneon", "Neon", {{
      rgb8(255, 40, 80), rgb8(40, 120, 255), rgb8(255, 240, 60), rgb8(60, 255, 120),
      rgb8(190, 80, 255), rgb8(255, 150, 30), rgb8(60, 240, 255), rgb8(255, 90, 220),
      rgb8(250, 250, 250), rgb8(180, 255, 40), rgb8(255, 180, 140), rgb8(0, 200, 150)}},
     BallFinish::Glow, BallShape::Sphere, TubeStyle::TestTube, {0.7f, 0.8f, 1.f, 0.3f}, kNeonWater,
     {0.10f, 0.06f, 0.22f}, {0.01f, 0.01f, 0.05f}, 0.3f, {1.f, 1.f, 1.f},
     "neon tubes at full brightness against the night; every light is far brighter than the dark, "
     "and similar hues are split by lightness (cyan and aqua, red and peach)"},
    {"themeplanet", "Planets", {{
      rgb8(230, 80, 40), rgb8(60, 130, 240), rgb8(250, 220, 120), rgb8(80, 200, 110),
      rgb8(180, 110, 230), rgb8(255, 160, 60), rgb8(140, 220, 255), rgb8(240, 120, 180),
      rgb8(240, 240, 230), rgb8(200, 240, 80), rgb8(200, 150, 100), rgb8(0, 170, 160)}},
     BallFinish::Marble, BallShape::Sphere, TubeStyle::TestTube, {0.75f, 0.8f, 1.f, 0.3f}, kPlanetWater,
     {0.12f, 0.12f, 0.28f}, {0.02f, 0.02f, 0.07f}, 0.4f, {1.f, 1.f, 1.f},
     "banded planets in sunlit colours against deep space; none is darker than a mid tone, so all "
     "stand out from the black"},
    {"themeforest", "Forest", {{
      rgb8(220, 30, 40), rgb8(40, 80, 200), rgb8(255, 220, 40), rgb8(250, 250, 245),
      rgb8(130, 40, 170), rgb8(255, 130, 20), rgb8(100, 200, 255), rgb8(240, 110, 180),
      rgb8(40, 30, 30), rgb8(150, 80, 40), rgb8(0, 150, 150), rgb8(190, 250, 80)}},
     BallFinish::Matte, BallShape::Sphere, TubeStyle::Bottle, {0.25f, 0.5f, 0.3f, 0.8f}, kForestWater,
     {0.62f, 0.80f, 0.55f}, {0.16f, 0.32f, 0.20f}, 0.25f, {0.1f, 0.3f, 0.15f},
     "painted wooden beads on a forest green; green beads are left out except a bright lime and a "
     "teal, which sit far from the leaves in lightness and hue"},
}};

// The classic balls are the game's own palette.
const std::array<Theme, 10> kThemes = [] {
  std::array<Theme, 10> out = kBaseThemes;
  auto classic = ball_palette();
  for (std::size_t i = 0; i < out[0].balls.size() && i < classic.size(); ++i) out[0].balls[i] = classic[i].color;
  return out;
}();

}  // namespace

std::span<const Theme> themes() { return kThemes; }

const Theme* find_theme(std::string_view id) {
  int i = theme_index(id);
  return i < 0 ? nullptr : &kThemes[static_cast<std::size_t>(i)];
}

int theme_index(std::string_view id) {
  for (std::size_t i = 0; i < kThemes.size(); ++i)
    if (kThemes[i].id == id) return static_cast<int>(i);
  return -1;
}

std::vector<glm::vec3> theme_background_colors(const Theme& theme) {
  std::vector<glm::vec3> out = {theme.backdrop_top, theme.backdrop_bottom};
  for (const glm::vec4& w : theme.water) {
    out.push_back(glm::mix(theme.backdrop_top, glm::vec3(w), w.a));
    out.push_back(glm::mix(theme.backdrop_bottom, glm::vec3(w), w.a));
  }
  return out;
}

namespace {
// Outlines in radii of the classic tube (0.165 world units; its rim at 1.25).
constexpr float kR = 1.f / 0.165f;
constexpr glm::vec2 at(float r, float y) { return {r * kR, y * kR}; }

constexpr std::array<glm::vec2, 12> kTestTube{{
    at(0.f, 0.f), at(0.043f, 0.006f), at(0.083f, 0.022f), at(0.117f, 0.048f), at(0.143f, 0.083f),
    at(0.159f, 0.122f), at(0.165f, 0.165f), at(0.165f, 0.4f), at(0.165f, 0.7f), at(0.165f, 1.f),
    at(0.165f, 1.2f), at(0.165f, 1.25f)}};
// A round-bottomed flask: a bulb of 0.21 round its centre at 0.27, a neck of 0.155 above.
constexpr std::array<glm::vec2, 14> kFlask{{
    at(0.f, 0.06f), at(0.065f, 0.07f), at(0.123f, 0.1f), at(0.17f, 0.147f), at(0.2f, 0.205f),
    at(0.21f, 0.27f), at(0.2f, 0.335f), at(0.178f, 0.385f), at(0.16f, 0.42f), at(0.155f, 0.46f),
    at(0.155f, 0.9f), at(0.155f, 1.2f), at(0.163f, 1.235f), at(0.172f, 1.25f)}};
// A bottle: a flat, thick-based body, a sloping shoulder, a neck with a rolled rim.
constexpr std::array<glm::vec2, 15> kBottle{{
    at(0.f, 0.f), at(0.16f, 0.f), at(0.19f, 0.012f), at(0.2f, 0.045f), at(0.2f, 0.5f),
    at(0.2f, 0.8f), at(0.195f, 0.86f), at(0.18f, 0.91f), at(0.163f, 0.955f), at(0.155f, 1.f),
    at(0.155f, 1.17f), at(0.166f, 1.185f), at(0.168f, 1.225f), at(0.162f, 1.24f), at(0.16f, 1.25f)}};
// A beaker: a flat base and straight sides that open a little towards a flared rim.
constexpr std::array<glm::vec2, 8> kBeaker{{
    at(0.f, 0.f), at(0.16f, 0.f), at(0.185f, 0.008f), at(0.195f, 0.03f), at(0.198f, 0.08f),
    at(0.203f, 0.7f), at(0.207f, 1.2f), at(0.217f, 1.25f)}};
}  // namespace

std::span<const glm::vec2> tube_outline(TubeStyle style) {
  switch (style) {
    case TubeStyle::TestTube: return kTestTube;
    case TubeStyle::Flask: return kFlask;
    case TubeStyle::Bottle: return kBottle;
    case TubeStyle::Beaker: return kBeaker;
  }
  return kTestTube;
}

float tube_floor(TubeStyle style) {
  // The lowest ball rests at 0.205; flat vessels get a glass base up to it.
  switch (style) {
    case TubeStyle::Bottle:
    case TubeStyle::Beaker: return 0.17f * kR;
    case TubeStyle::Flask: return 0.12f * kR;
    case TubeStyle::TestTube: return 0.f;
  }
  return 0.f;
}

}  // namespace gt
