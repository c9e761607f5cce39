/*
 * Paints the shop's theme cards and the roulette frame pixel by pixel, using signed distances
 * (negative inside a shape) that aa turns into soft coverage and over stacks into one colour.
 * theme_pictures pairs sprite ids with painters; paint_theme_picture then layers card, shadows,
 * back glass, balls, front glass and frame, in that order. For a ball, ball_surface supplies the
 * silhouette and normal and shade_ball the finish. The tubes come from the outlines in theme.cpp,
 * but ball proportions, glossiness and finishes are repeated here by hand, so a change to the
 * board's look must be made here too.
 */
#include "look/theme_picture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gt {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// The light of the board's renderer, seen from the front.
const vec3 kLight = glm::normalize(vec3(-0.35f, 0.65f, 0.68f));
// One fixed view direction serves the whole picture, so a normal's z alone tells how squarely a
// surface faces the viewer.
const vec3 kView{0.f, 0.f, 1.f};
const vec3 kSky{0.7f, 0.72f, 0.78f};
const vec3 kGround{0.45f, 0.43f, 0.45f};

// Picture layout in cell units (-1..1, y up): two tubes standing on a shelf, four balls in
// the left one and three in the right.
constexpr float kScale = 0.19f;  // cell units per radius of the classic tube
constexpr float kBase = -0.84f;
constexpr std::array<float, 2> kTubeX{-0.37f, 0.37f};
// About 0.758, which kScale turns into a ball radius of 0.144 in cell units.
constexpr float kBallRadius = 0.125f / 0.165f;  // in tube radii
// Colour ids from the bottom ball up; 0 marks an empty place. Ids 8 to 12 do not appear on the
// card.
constexpr std::array<std::array<int, 4>, 2> kBalls{{{1, 2, 3, 4}, {5, 6, 7, 0}}};

// "Over" compositing of straight-alpha colours.
vec4 over(vec4 dst, vec3 color, float alpha) {
  alpha = glm::clamp(alpha, 0.f, 1.f);
  float a = alpha + dst.a * (1.f - alpha);
  // With nothing painted yet and no new coverage, the division below would be 0 / 0.
  if (a <= 0.f) return vec4(0.f);
  vec3 c = (color * alpha + vec3(dst) * dst.a * (1.f - alpha)) / a;
  return {c, a};
}

float aa(float distance, float pixel) { return glm::clamp(0.5f - distance / pixel, 0.f, 1.f); }

// Signed distance to a rounded rectangle. `half` includes the corner radius, so the radius rounds
// the corners without growing the box: at the centre of the card (half 0.97, radius 0.2) the
// result is -0.77 - 0.2 = -0.97.
float box(vec2 p, vec2 half, float r) {
  vec2 q = glm::abs(p) - half + vec2(r);
  return glm::length(glm::max(q, vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
}

// Takes the nearest distance to any edge and finds the sign by counting crossings, so the points
// may run either way round. The last point joins the first without being repeated. An empty list
// skips the loop and returns 1e9, far outside.
float polygon_distance(vec2 p, std::span<const vec2> pts) {
  float d = 1e9f;
  bool inside = false;
  for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    vec2 a = pts[j], b = pts[i], e = b - a;
    vec2 w = p - a;
    // The lower bound on the squared length keeps a zero-length edge from dividing by zero.
    float t = glm::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.f, 1.f);
    d = std::min(d, glm::length(w - e * t));
    // The first test skips level edges, so b.y - a.y is never zero in the division.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * e.x) inside = !inside;
  }
  return inside ? -d : d;
}

// A ball's silhouette and surface normal at `q` (ball radii from its centre).
struct Surface {
  float distance;  // in ball radii, negative inside
  vec3 normal;
};

Surface ball_surface(BallShape shape, vec2 q) {
  switch (shape) {
    case BallShape::Sphere: {
      float r2 = glm::dot(q, q);
      // Pixels just past the rim are still shaded for the soft edge, and the clamp keeps the root
      // real there.
      return {std::sqrt(r2) - 1.f, vec3(q, std::sqrt(std::max(0.f, 1.f - r2)))};
    }
    case BallShape::Lentil: {
      vec2 e = q / vec2(1.08f, 0.72f);
      float r2 = glm::dot(e, e);
      vec3 n = glm::normalize(vec3(e.x / 1.08f, e.y / 0.72f, std::sqrt(std::max(0.f, 1.f - r2)) / 1.08f + 1e-4f));
      // Scaling by the shorter half-axis is exact vertically and runs short sideways: at q = (1.1,
      // 0) it gives 0.013 where the true distance is 0.02. That is close enough for edge
      // softening.
      return {(std::sqrt(r2) - 1.f) * 0.72f, n};
    }
    case BallShape::Cube: {
      const float h = 0.86f, p = 5.f;
      // A fifth-power norm gives a square with rounded corners; 0.86 and 5 repeat the values
      // passed to make_rounded_cube. The face stays flat until s reaches 55 percent of h, and then
      // the normal leans outward.
      float s = std::pow(std::pow(std::abs(q.x), p) + std::pow(std::abs(q.y), p), 1.f / p);
      float edge = glm::smoothstep(0.55f, 1.f, s / h);
      vec2 g{std::copysign(std::pow(std::abs(q.x) / std::max(s, 1e-4f), p - 1.f), q.x),
             std::copysign(std::pow(std::abs(q.y) / std::max(s, 1e-4f), p - 1.f), q.y)};
      if (glm::length(g) > 0.f) g = glm::normalize(g);
      vec2 nxy = g * edge * 0.9f;
      return {s - h, glm::normalize(vec3(nxy, std::sqrt(std::max(0.05f, 1.f - glm::dot(nxy, nxy)))))};
    }
    case BallShape::Gem: {
      static const std::array<vec2, 7> outline{{{-0.63f, 0.67f}, {0.63f, 0.67f}, {1.08f, 0.24f}, {1.08f, 0.09f},
                                                {0.f, -0.73f}, {-1.08f, 0.09f}, {-1.08f, 0.24f}}};
      float d = polygon_distance(q, outline);
      // Flat facets: three across, the table, the crown and the pavilion each turned its way.
      float band = std::round(glm::clamp(q.x / 0.72f, -1.f, 1.f));
      // `band` is -1, 0 or 1, switching at 0.36 either side of the middle. At q = (0.5, 0.3) it is
      // 1 and the crown case applies, so the normal before scaling is (0.5, 0.6, 0.62).
      vec3 n;
      if (q.y > 0.24f)
        n = std::abs(q.x) < 0.63f && q.y > 0.5f ? vec3(0.f, 0.6f, 0.8f) : vec3(band * 0.5f, 0.6f, 0.62f);
      else if (q.y > 0.09f)
        n = vec3(band * 0.8f, 0.f, 0.6f);
      else
        n = vec3(band * 0.62f, -0.45f, 0.64f);
      return {d, glm::normalize(n)};
    }
  }
  return {1.f, kView};
}

// Glossiness runs 0..1 and sets both the tightness and the strength of the spot: 0.1 gives
// exponent 9.5 at strength 0.235, 0.85 gives about 118 at 0.87. The values shade_ball passes match
// surface_of in theme_look.cpp and have to change with it.
float highlight(vec3 n, float glossiness) {
  vec3 h = glm::normalize(kLight + kView);
  float shine = glm::mix(8.f, 160.f, glossiness * glossiness);
  return std::pow(std::max(glm::dot(n, h), 0.f), shine) * glm::mix(0.15f, 1.f, glossiness);
}

// The ball's colour at `q`, shaded as the board's programs shade its finish.
vec3 shade_ball(const Theme& theme, vec3 base, vec2 q, vec3 n) {
  const float ndl = std::max(glm::dot(n, kLight), 0.f);
  const vec3 ambient = glm::mix(kGround, kSky, n.y * 0.5f + 0.5f);
  const float facing = std::max(n.z, 0.f);
  const float rim = std::pow(1.f - facing, 3.f);
  switch (theme.finish) {
    case BallFinish::Glossy:
      return base * (ambient + 0.6f * ndl) + vec3(highlight(n, theme.shape == BallShape::Gem ? 0.95f : 0.85f)) + kSky * rim * 0.3f;
    case BallFinish::Matte: return base * (ambient + 0.6f * ndl) + vec3(highlight(n, 0.1f)) + kSky * rim * 0.15f;
    case BallFinish::Metal: {
      vec3 r = 2.f * glm::dot(n, kView) * n - kView;
      vec3 env = glm::mix(kGround * 0.35f, kSky * 1.25f, glm::smoothstep(-0.25f, 0.35f, r.y));
      env += vec3(0.55f) * glm::smoothstep(0.55f, 0.8f, r.y);
      // Darkens a thin band where the reflection crosses the horizon, the line that makes a ball
      // read as polished metal.
      env *= 0.55f + 0.45f * glm::smoothstep(0.f, 0.14f, std::abs(r.y - 0.05f));
      return base * (env * 0.85f + 0.35f * ndl + 0.08f) + glm::mix(base, vec3(1.f), 0.5f) * highlight(n, 0.8f) * 1.2f;
    }
    case BallFinish::Marble: {
      float angle = std::atan2(q.y, q.x);
      // The factor on the angle must stay a whole number: atan2 jumps by a full turn at the left
      // side, and only whole multiples of it leave the sine unchanged there.
      float ribbon = glm::smoothstep(0.1f, 0.5f, std::sin(angle * 2.f + glm::length(q) * 5.f));
      vec3 c = glm::mix(base * 0.42f + vec3(0.02f, 0.03f, 0.05f), glm::mix(base, vec3(1.f), 0.15f) * (0.7f + 0.45f * ndl), ribbon);
      return glm::mix(c, kSky, rim * 0.55f) + vec3(highlight(n, 1.f) * 1.3f);
    }
    case BallFinish::Face: {
      vec2 p = q;
      float eyes = std::min(glm::length(p - vec2(-0.3f, 0.2f)), glm::length(p - vec2(0.3f, 0.2f))) - 0.11f;
      // A ring of radius 0.42 cut off above y = -0.06, which leaves its lower arc as the mouth.
      float smile = std::max(std::abs(glm::length(p - vec2(0.f, 0.14f)) - 0.42f) - 0.06f, p.y + 0.06f);
      float ink = glm::clamp(0.5f - std::min(eyes, smile) * 14.f, 0.f, 1.f);
      float cheek = (1.f - glm::smoothstep(0.05f, 0.14f, std::min(glm::length(p - vec2(-0.52f, -0.02f)),
                                                                  glm::length(p - vec2(0.52f, -0.02f))))) * 0.35f;
      float luma = glm::dot(base, vec3(0.299f, 0.587f, 0.114f));
      vec3 c = glm::mix(base, vec3(1.f, 0.45f, 0.5f), cheek);
      // Dark balls get light features. Smiley's navy (26, 48, 227) has a luma of about 0.24 and a
      // light face, its olive (78, 121, 0) about 0.37 and a dark one.
      c = glm::mix(c, luma < 0.3f ? vec3(0.95f) : vec3(0.14f, 0.07f, 0.08f), ink);
      return c * (ambient + 0.6f * ndl) + vec3(highlight(n, 0.6f)) + kSky * rim * 0.3f;
    }
    case BallFinish::Glow:
      return glm::mix(base, vec3(1.f), std::pow(facing, 6.f) * 0.55f) * (0.7f + 0.45f * facing) + vec3(highlight(n, 0.5f) * 0.35f);
  }
  return base;
}

// The tube's silhouette (both halves of its outline) in cell units, centred on `x`.
std::vector<vec2> tube_polygon(TubeStyle style, float x) {
  auto outline = tube_outline(style);
  std::vector<vec2> pts;
  for (const vec2& p : outline) pts.push_back({x + p.x * kScale, kBase + p.y * kScale});
  // Walks the left side back down and stops at index 1, because the bottom centre is shared by
  // both halves: 12 outline points make 23 vertices. The edge between the two rim points closes
  // the mouth, so the front glass draws a line there.
  for (std::size_t i = outline.size(); i-- > 1;) pts.push_back({x - outline[i].x * kScale, kBase + outline[i].y * kScale});
  return pts;
}

}  // namespace

std::string theme_picture_id(std::string_view theme_id, bool chosen) {
  return std::string(theme_id) + (chosen ? "_chosen" : "_item");
}

// The cell has to be square, since the width alone sets the scale for both axes. Layers go from
// back to front, so moving a step changes what covers what.
void paint_theme_picture(const Theme& theme, bool chosen, raster::Image& cell) {
  const float half = static_cast<float>(cell.size.x) * 0.5f;
  const float px = 1.f / half;  // one pixel in cell units
  const std::array<std::vector<vec2>, 2> tubes{tube_polygon(theme.tube, kTubeX[0]), tube_polygon(theme.tube, kTubeX[1])};
  const float wall = 0.02f / 0.165f * kScale;
  const vec3 glass(theme.glass);
  for (int y = 0; y < cell.size.y; ++y)
    for (int x = 0; x < cell.size.x; ++x) {
      // Samples the pixel's centre and flips y, because row 0 is the top of the image.
      const vec2 p{(static_cast<float>(x) + 0.5f) * px - 1.f, 1.f - (static_cast<float>(y) + 0.5f) * px};
      // The card: the theme's backdrop with its glow, a frame, rounded corners.
      const float card = box(p, vec2(0.97f), 0.2f);
      const float t = glm::smoothstep(-0.97f, 0.97f, p.y);
      vec3 back = glm::mix(theme.backdrop_bottom, theme.backdrop_top, t) +
                  vec3(theme.glow) * std::exp(-glm::dot(p - vec2(0.f, 0.35f), p - vec2(0.f, 0.35f)) * 1.5f);
      back = glm::mix(back, vec3(theme.water[0]), theme.water[0].a * 0.6f);
      vec4 c = over(vec4(0.f), back, aa(card, px));
      // A soft shadow under each tube, on the shelf.
      for (float tx : kTubeX) {
        vec2 s = (p - vec2(tx, kBase)) / vec2(0.3f, 0.05f);
        // Coverage of the card is multiplied in so that no shadow falls outside its rounded
        // corners.
        c = over(c, vec3(0.f), 0.25f * std::exp(-glm::dot(s, s)) * aa(card, px));
      }
      for (std::size_t k = 0; k < 2; ++k) {
        const float tube = polygon_distance(p, tubes[k]);
        // The glass body behind the balls.
        c = over(c, glm::mix(glass, vec3(1.f), 0.3f), aa(tube, px) * (theme.glass.a * 0.3f));
        for (std::size_t b = 0; b < kBalls[k].size(); ++b) {
          const int id = kBalls[k][b];
          if (id == 0) continue;
          // The lowest centre sits 2 tube radii above the base and the step is 1.6364, slightly
          // more than a ball's diameter of 1.515, so spheres stand with a small gap.
          const vec2 centre{kTubeX[k], kBase + (2.f + 1.6364f * static_cast<float>(b)) * kScale};
          const float r = kBallRadius * kScale;
          const vec2 q = (p - centre) / r;
          // Skips pixels beyond about 1.58 ball radii. The widest silhouette, the gem, reaches
          // about 1.11, and a neon halo has faded to roughly 1.5 percent by then, so the cut does
          // not show.
          if (glm::dot(q, q) > 2.5f) continue;
          if (theme.finish == BallFinish::Glow) {
            float halo = std::exp(-std::max(glm::length(q) - 0.9f, 0.f) * 5.f) * 0.45f;
            c = over(c, vec3(theme.balls[static_cast<std::size_t>(id - 1)]), halo);
          }
          const Surface s = ball_surface(theme.shape, q);
          const float cover = aa(s.distance * r, px);
          if (cover <= 0.f) continue;
          vec3 shaded = shade_ball(theme, vec3(theme.balls[static_cast<std::size_t>(id - 1)]), q, s.normal);
          // Highlights and rim light can push the shaded colour above 1, so it is clamped before
          // mixing.
          c = over(c, glm::clamp(shaded, vec3(0.f), vec3(1.f)), cover);
        }
        // The glass in front: bright edges and a long highlight down the left side.
        const float edge = std::abs(tube) - wall * 0.6f;
        c = over(c, vec3(1.f), aa(edge, px) * 0.75f);
        const float streak = box(p - vec2(kTubeX[k] - 0.09f, 0.f), vec2(0.012f, 0.45f), 0.012f);
        // Taking the larger distance keeps the part common to both shapes, so the streak cannot
        // leave the tube.
        c = over(c, vec3(1.f), aa(std::max(streak, tube), px) * 0.35f);
      }
      // The frame: gold and thick when chosen, a thin light line otherwise.
      const float ring = std::abs(card + (chosen ? 0.045f : 0.02f)) - (chosen ? 0.045f : 0.012f);
      // The chosen band covers card distances from -0.09 to 0 and ends at the card's edge; the
      // plain line runs from -0.032 to -0.008.
      c = over(c, chosen ? vec3(1.f, 0.8f, 0.2f) : vec3(1.f), aa(ring, px) * (chosen ? 1.f : 0.55f));
      cell.blend(x, y, c, 1.f);
    }
}

// Leaves the middle transparent, so whatever lies under the frame shows through. Like the card, it
// expects a square cell.
void paint_roulette_frame(raster::Image& cell) {
  const float px = 2.f / static_cast<float>(cell.size.x);
  for (int y = 0; y < cell.size.y; ++y)
    for (int x = 0; x < cell.size.x; ++x) {
      const vec2 p{(static_cast<float>(x) + 0.5f) * px - 1.f, 1.f - (static_cast<float>(y) + 0.5f) * px};
      const float ring = box(p, vec2(0.86f), 0.22f);
      // A soft outer glow, then the ring itself, lighter along its top.
      vec4 c = over(vec4(0.f), vec3(1.f, 0.75f, 0.2f), 0.55f * std::exp(-std::max(ring, 0.f) * 18.f) * (ring > 0.f ? 1.f : 0.f));
      // The band reaches 0.005 past the box's edge, over the brightest start of the glow, so no
      // seam shows between them.
      const float band = std::abs(ring + 0.04f) - 0.045f;
      c = over(c, glm::mix(vec3(1.f, 0.66f, 0.1f), vec3(1.f, 0.95f, 0.6f), p.y * 0.5f + 0.5f), aa(band, px));
      cell.blend(x, y, c, 1.f);
    }
}

// Gives 21 paintings for ten themes: the frame, then a plain and a chosen card for each. The
// painters run later, so they refer to a theme in static storage but copy `chosen`, whose loop
// variable is gone by then.
std::vector<SpritePainting> theme_pictures() {
  std::vector<SpritePainting> out;
  out.push_back({kRouletteFrameSprite, paint_roulette_frame});
  for (const Theme& t : themes())
    for (bool chosen : {false, true})
      out.push_back({theme_picture_id(t.id, chosen),
                     [&t, chosen](raster::Image& cell) { paint_theme_picture(t, chosen, cell); }});
  return out;
}

}  // namespace gt
