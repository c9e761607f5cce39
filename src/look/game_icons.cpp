/*
 * Builds a table of drawings, each a back-to-front stack of signed-distance shapes with vertical
 * colour gradients, and rasterises them pixel by pixel into square images. The table is made anew
 * on each call to game_icons() or draw_icon(), so nothing is kept between calls. The first returns
 * closures that own their drawing and paint when they are handed a cell; the second paints one
 * drawing at once. Both end in draw_cell(), which maps pixels to the unit space of the shapes, so
 * one drawing serves every size.
 */
#include "look/game_icons.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

namespace gt {
namespace {

using raster::arc;
using raster::capsule;
using raster::circle;
using raster::polygon;
using raster::rounded_box;
using Sdf = std::function<float(glm::vec2)>;
using glm::vec2;
using glm::vec4;

constexpr float kPi = 3.14159265f;

// A shape of a sprite in unit space (-1..1, y up) with a vertical colour gradient.
struct Layer {
  // Signed distance to the edge, negative inside, where 1 is half the cell. Shapes combine by
  // arithmetic on it: min() joins two, max() with a negated one cuts a hole, abs(d) - w leaves an
  // outline 2w wide, and d - w grows the shape by w and rounds its corners.
  Sdf sdf;
  // The gradient spans the whole cell, not the shape: this colour is reached at y = 1 and `bottom`
  // at y = -1, so a small shape shows only a slice of the range.
  vec4 top;
  vec4 bottom;
};
Layer solid(Sdf sdf, vec4 color) { return {std::move(sdf), color, color}; }

struct Drawing {
  // Not owned. Each drawing is given a string literal, which outlives the closures that carry it.
  const char* id;
  // Painted in order, each over the ones before it, so a shade has to come first and a highlight
  // last.
  std::vector<Layer> layers;
  // Has to reach past the rounded corners, or stretching would distort them. The corners of
  // "rounded" end 0.64 units in from the cell's edge, which 48 pixels cover in cells of up to 150
  // pixels.
  float border = 0.f;  // nine-slice border in cell pixels
};

const vec4 kWhite{1.f, 1.f, 1.f, 1.f};
const vec4 kShade{0.f, 0.f, 0.f, 0.22f};

// A curved arrow: most of a ring with a triangular head at its counter-clockwise end.
std::vector<Layer> ring_arrow(float from, float to, bool clockwise, vec4 color) {
  std::vector<Layer> out;
  const float r = 0.55f, t = 0.2f;
  // The head sits where the stroke ends: at `from` when running clockwise, at `to` otherwise. The
  // tangent below flips with it, so the tip points away from the ring and into the gap.
  float head_angle = clockwise ? from : to;
  vec2 at = r * vec2(std::cos(head_angle), std::sin(head_angle));
  vec2 radial = glm::normalize(at);
  vec2 tangent = clockwise ? vec2(radial.y, -radial.x) : vec2(-radial.y, radial.x);
  // The base spans 0.32 to either side of the ring's centre line, radii 0.23 to 0.87, well beyond
  // the 0.2 wide stroke; the tip lies 0.38 further along the tangent.
  std::array<vec2, 3> head = {at + radial * 0.32f, at - radial * 0.32f, at + tangent * 0.38f};
  auto shape = [=](vec2 p) {
    return std::min(arc(p, vec2(0.f), r, t, from, to), polygon(p, head));
  };
  // Adding to p.y samples the shape higher up, which draws it 0.06 lower. The other shifted shades
  // in this table work the same way.
  out.push_back(solid([=](vec2 p) { return shape(p + vec2(0.f, 0.06f)); }, kShade));
  out.push_back(solid(shape, color));
  return out;
}

std::vector<Drawing> drawings() {
  std::vector<Drawing> d;
  // Panels and buttons: white (tinted by the image colour), lighter at the top for a soft
  // glossy look, a darker lip at the bottom edge.
  d.push_back({"rounded",
               {solid([](vec2 p) { return rounded_box(p, vec2(0.f, -0.04f), vec2(0.98f, 0.94f), 0.62f); },
                      vec4(0.f, 0.f, 0.f, 0.25f)),
                {[](vec2 p) { return rounded_box(p, vec2(0.f, 0.02f), vec2(0.98f, 0.96f), 0.62f); },
                 kWhite, vec4(0.86f, 0.86f, 0.86f, 1.f)}},
               48.f});
  // The corner radius equals the half size, so the cell holds a plain disc; the border lets
  // slicing pull its halves apart into a pill.
  d.push_back({"pill",
               {solid([](vec2 p) { return rounded_box(p, vec2(0.f), vec2(0.98f, 0.98f), 0.98f); }, kWhite)},
               62.f});
  d.push_back({"circle", {solid([](vec2 p) { return circle(p, vec2(0.f), 0.98f); }, kWhite)}});
  // draw_cell() looks for this id and turns the distance into a soft falloff, so renaming it would
  // give a hard-edged disc.
  d.push_back({"glow",
               {{[](vec2 p) { return glm::length(p) - 0.98f; }, kWhite, kWhite}}});
  // From back to front: a dark disc 0.08 lower that shows as the coin's edge, the face, an
  // engraved ring covering radii 0.58 to 0.70, and a glint at the upper left.
  d.push_back({"coin",
               {solid([](vec2 p) { return circle(p, vec2(0.f, -0.06f), 0.9f); }, vec4(0.62f, 0.38f, 0.05f, 1.f)),
                {[](vec2 p) { return circle(p, vec2(0.f, 0.02f), 0.9f); }, vec4(1.f, 0.88f, 0.35f, 1.f),
                 vec4(0.93f, 0.62f, 0.1f, 1.f)},
                solid([](vec2 p) { return std::abs(circle(p, vec2(0.f, 0.02f), 0.64f)) - 0.06f; },
                      vec4(0.8f, 0.5f, 0.06f, 1.f)),
                solid([](vec2 p) { return capsule(p, vec2(-0.45f, 0.4f), vec2(-0.2f, 0.62f), 0.07f); },
                      vec4(1.f, 1.f, 0.85f, 0.8f))}});
  // Ten corners 36 degrees apart, starting straight up and alternating between the two radii:
  // corner 0 is a tip at 90 degrees, corner 1 a notch at 126.
  auto star_points = [](float outer, float inner, vec2 c) {
    std::vector<vec2> pts;
    for (int i = 0; i < 10; ++i) {
      float a = kPi / 2.f + static_cast<float>(i) * kPi / 5.f;
      float r = i % 2 == 0 ? outer : inner;
      pts.push_back(c + r * vec2(std::cos(a), std::sin(a)));
    }
    return pts;
  };
  {
    // The closures copy these corner lists, as they run long after this block has ended. Capturing
    // by reference would leave them dangling.
    auto shade = star_points(0.95f, 0.42f, vec2(0.f, -0.12f));
    auto body = star_points(0.95f, 0.42f, vec2(0.f, -0.05f));
    d.push_back({"star",
                 {solid([shade](vec2 p) { return polygon(p, shade) - 0.04f; }, vec4(0.7f, 0.45f, 0.f, 0.6f)),
                  {[body](vec2 p) { return polygon(p, body) - 0.04f; }, vec4(1.f, 0.93f, 0.4f, 1.f),
                   vec4(1.f, 0.7f, 0.1f, 1.f)}}});
    // A plain star tinted by its image colour (rating stars: gold when lit, grey when not).
    d.push_back({"starflat",
                 {solid([shade](vec2 p) { return polygon(p, shade) - 0.04f; }, vec4(0.f, 0.f, 0.f, 0.25f)),
                  {[body](vec2 p) { return polygon(p, body) - 0.04f; }, kWhite, vec4(0.82f, 0.82f, 0.82f, 1.f)}}});
  }
  // The shackle is a half ring 0.17 wide, continued by two legs of radius 0.085 so that the widths
  // match. The legs run down to y = 0, below the body's top at 0.17, and the body is painted over
  // their ends.
  d.push_back({"lock",
               {solid([](vec2 p) { return arc(p, vec2(0.f, 0.22f), 0.38f, 0.17f, 0.f, kPi); },
                      vec4(0.78f, 0.8f, 0.85f, 1.f)),
                solid([](vec2 p) { return capsule(p, vec2(-0.38f, 0.22f), vec2(-0.38f, 0.f), 0.085f); },
                      vec4(0.78f, 0.8f, 0.85f, 1.f)),
                solid([](vec2 p) { return capsule(p, vec2(0.38f, 0.22f), vec2(0.38f, 0.f), 0.085f); },
                      vec4(0.78f, 0.8f, 0.85f, 1.f)),
                {[](vec2 p) { return rounded_box(p, vec2(0.f, -0.35f), vec2(0.68f, 0.52f), 0.14f); },
                 vec4(1.f, 0.8f, 0.3f, 1.f), vec4(0.85f, 0.55f, 0.12f, 1.f)},
                solid([](vec2 p) {
                  return std::min(circle(p, vec2(0.f, -0.26f), 0.13f),
                                  capsule(p, vec2(0.f, -0.3f), vec2(0.f, -0.56f), 0.06f));
                }, vec4(0.45f, 0.28f, 0.05f, 1.f))}});
  // Both strokes share the point (-0.18, -0.45) and one radius, so the corner comes out round and
  // without a gap.
  auto tick = [](vec2 p) {
    return std::min(capsule(p, vec2(-0.6f, 0.02f), vec2(-0.18f, -0.45f), 0.15f),
                    capsule(p, vec2(-0.18f, -0.45f), vec2(0.66f, 0.5f), 0.15f));
  };
  d.push_back({"tick",
               {solid([tick](vec2 p) { return tick(p + vec2(0.f, 0.07f)); }, kShade),
                solid(tick, vec4(0.35f, 0.9f, 0.45f, 1.f))}});
  // Sweeps 4.4 radians, about 252 degrees, with the head at the 3.3 end on the left, pointing
  // down.
  d.push_back({"undo", ring_arrow(-1.1f, 3.3f, false, kWhite)});
  // `to` is written as `from` plus the sweep, since it has to stay the larger even past a full
  // turn: 5.1 radians is about 292 degrees, leaving a gap of 68 for the head.
  d.push_back({"restart", ring_arrow(2.1f, 2.1f + 5.1f, true, kWhite)});
  {
    std::vector<vec2> play = {{-0.22f, 0.3f}, {-0.22f, -0.3f}, {0.3f, 0.f}};
    d.push_back({"video",
                 {solid([](vec2 p) { return rounded_box(p, vec2(0.f, -0.06f), vec2(0.86f, 0.62f), 0.2f); }, kShade),
                  solid([](vec2 p) { return rounded_box(p, vec2(0.f), vec2(0.86f, 0.62f), 0.2f); }, kWhite),
                  solid([play](vec2 p) { return polygon(p, play) - 0.04f; }, vec4(0.95f, 0.32f, 0.3f, 1.f))}});
    std::vector<vec2> big = {{-0.45f, 0.6f}, {-0.45f, -0.6f}, {0.6f, 0.f}};
    d.push_back({"play", {solid([big](vec2 p) { return polygon(p, big) - 0.06f; }, kWhite)}});
  }
  auto gear = [](vec2 p) {
    float body = circle(p, vec2(0.f), 0.6f);
    float a = std::atan2(p.y, p.x);
    float step = 2.f * kPi / 8.f;
    // Folds the plane so that one box serves as all eight teeth: the angle snaps to the nearest
    // multiple of 45 degrees, and p is then expressed along and across that direction. A point at
    // 50 degrees gives 1.11, rounds to 1 and is tested against the tooth at 45.
    float nearest = std::round(a / step) * step;
    vec2 dir{std::cos(nearest), std::sin(nearest)};
    vec2 local{glm::dot(p, dir), glm::dot(p, vec2(-dir.y, dir.x))};
    // Starts at 0.44 from the centre, inside the body's radius of 0.6, so the tooth joins it
    // without a seam, and ends at 0.92.
    float tooth = rounded_box(local, vec2(0.68f, 0.f), vec2(0.24f, 0.15f), 0.05f);
    // The hole is cut after the union, so it goes through whatever lies there.
    return std::max(std::min(body, tooth), -circle(p, vec2(0.f), 0.24f));
  };
  d.push_back({"gear",
               {solid([gear](vec2 p) { return gear(p + vec2(0.f, 0.06f)); }, kShade), solid(gear, kWhite)}});
  // The handle's ends at y = 0.2 are hidden by the bag, whose top is at 0.25; the two short
  // strokes painted last bring them back in front of it.
  d.push_back({"shop",
               {solid([](vec2 p) { return arc(p, vec2(0.f, 0.2f), 0.3f, 0.12f, 0.f, kPi); }, kWhite),
                {[](vec2 p) { return rounded_box(p, vec2(0.f, -0.3f), vec2(0.7f, 0.55f), 0.12f); },
                 vec4(1.f, 0.55f, 0.6f, 1.f), vec4(0.9f, 0.3f, 0.45f, 1.f)},
                solid([](vec2 p) { return capsule(p, vec2(-0.3f, 0.f), vec2(-0.3f, 0.05f), 0.07f); }, kWhite),
                solid([](vec2 p) { return capsule(p, vec2(0.3f, 0.f), vec2(0.3f, 0.05f), 0.07f); }, kWhite)}});
  // The fingers start inside the palm so that the union has no seams. The index tip reaches 0.91,
  // and the 0.07 outline brings it to 0.98, just within the cell.
  auto hand = [](vec2 p) {
    float palm = rounded_box(p, vec2(0.05f, -0.42f), vec2(0.42f, 0.42f), 0.2f);
    float index = capsule(p, vec2(-0.17f, -0.2f), vec2(-0.17f, 0.78f), 0.13f);
    float middle = capsule(p, vec2(0.1f, -0.25f), vec2(0.1f, 0.12f), 0.12f);
    float ring = capsule(p, vec2(0.34f, -0.28f), vec2(0.34f, 0.05f), 0.11f);
    float thumb = capsule(p, vec2(-0.35f, -0.55f), vec2(-0.62f, -0.18f), 0.13f);
    return std::min({palm, index, middle, ring, thumb});
  };
  d.push_back({"hand",
               {solid([hand](vec2 p) { return hand(p) - 0.07f; }, vec4(0.25f, 0.2f, 0.2f, 1.f)),
                solid(hand, vec4(1.f, 0.9f, 0.8f, 1.f))}});
  auto cross = [](vec2 p) {
    return std::min(capsule(p, vec2(-0.36f, -0.36f), vec2(0.36f, 0.36f), 0.12f),
                    capsule(p, vec2(-0.36f, 0.36f), vec2(0.36f, -0.36f), 0.12f));
  };
  d.push_back({"close",
               {solid([](vec2 p) { return circle(p, vec2(0.f, -0.05f), 0.92f); }, vec4(0.f, 0.f, 0.f, 0.3f)),
                {[](vec2 p) { return circle(p, vec2(0.f, 0.02f), 0.9f); }, vec4(1.f, 0.45f, 0.42f, 1.f),
                 vec4(0.85f, 0.22f, 0.25f, 1.f)},
                solid(cross, kWhite)}});
  // Each stem overlaps the right side of its head, and the slanted beam ends exactly on the two
  // stem tops.
  auto note = [](vec2 p) {
    return std::min({circle(p, vec2(-0.35f, -0.45f), 0.24f), circle(p, vec2(0.45f, -0.3f), 0.24f),
                     capsule(p, vec2(-0.13f, -0.45f), vec2(-0.13f, 0.6f), 0.07f),
                     capsule(p, vec2(0.67f, -0.3f), vec2(0.67f, 0.75f), 0.07f),
                     capsule(p, vec2(-0.13f, 0.6f), vec2(0.67f, 0.75f), 0.12f)});
  };
  d.push_back({"music", {solid([note](vec2 p) { return note(p + vec2(0.f, 0.06f)); }, kShade), solid(note, kWhite)}});
  {
    std::vector<vec2> cone = {{-0.7f, 0.22f}, {-0.35f, 0.22f}, {0.1f, 0.62f}, {0.1f, -0.62f}, {-0.35f, -0.22f}, {-0.7f, -0.22f}};
    // Both waves share a centre near the cone's mouth and open 0.8 radians, about 46 degrees,
    // above and below the x axis.
    auto speaker = [cone](vec2 p) {
      return std::min({polygon(p, cone) - 0.04f, arc(p, vec2(0.05f, 0.f), 0.38f, 0.1f, -0.8f, 0.8f),
                       arc(p, vec2(0.05f, 0.f), 0.66f, 0.1f, -0.8f, 0.8f)});
    };
    d.push_back({"sound", {solid([speaker](vec2 p) { return speaker(p + vec2(0.f, 0.06f)); }, kShade),
                           solid(speaker, kWhite)}});
  }
  d.push_back({"vibrate",
               {solid([](vec2 p) { return std::abs(rounded_box(p, vec2(0.f), vec2(0.34f, 0.62f), 0.12f)) - 0.06f; }, kWhite),
                solid([](vec2 p) {
                  return std::min({capsule(p, vec2(-0.62f, 0.3f), vec2(-0.62f, -0.3f), 0.06f),
                                   capsule(p, vec2(0.62f, 0.3f), vec2(0.62f, -0.3f), 0.06f),
                                   capsule(p, vec2(-0.82f, 0.18f), vec2(-0.82f, -0.18f), 0.05f),
                                   capsule(p, vec2(0.82f, 0.18f), vec2(0.82f, -0.18f), 0.05f)});
                }, kWhite)}});
  {
    // The colour-symbol switch: three of the ball symbols, a circle, a triangle and a square.
    std::vector<vec2> tri = {{0.12f, 0.02f}, {0.4f, 0.6f}, {0.68f, 0.02f}};
    auto shapes = [tri](vec2 p) {
      return std::min({circle(p, vec2(-0.38f, 0.3f), 0.28f), polygon(p, tri) - 0.04f,
                       rounded_box(p, vec2(0.f, -0.42f), vec2(0.26f, 0.26f), 0.04f)});
    };
    d.push_back({"shapes", {solid([shapes](vec2 p) { return shapes(p + vec2(0.f, 0.06f)); }, kShade),
                            solid(shapes, kWhite)}});
  }
  {
    // Outside links: a house (the store page) and the two social marks, white on their buttons.
    std::vector<vec2> roof = {{-0.72f, 0.05f}, {0.f, 0.72f}, {0.72f, 0.05f}};
    auto house = [roof](vec2 p) {
      float body = rounded_box(p, vec2(0.f, -0.32f), vec2(0.5f, 0.4f), 0.06f);
      float door = rounded_box(p, vec2(0.f, -0.46f), vec2(0.14f, 0.27f), 0.05f);
      // The door is subtracted last. It reaches y = -0.73, just past the wall's foot at -0.72, so
      // no thin sill is left beneath it.
      return std::max(std::min(polygon(p, roof) - 0.05f, body), -door);
    };
    d.push_back({"home", {solid([house](vec2 p) { return house(p + vec2(0.f, 0.06f)); }, kShade), solid(house, kWhite)}});
    // The hook is a quarter ring 0.28 wide, twice the stem's radius of 0.14. It starts on the
    // stem's top at (0.02, 0.3) and ends at (0.34, 0.62), where the short bar takes over; moving
    // one piece means moving its neighbours.
    auto f = [](vec2 p) {
      return std::min({capsule(p, vec2(0.02f, -0.75f), vec2(0.02f, 0.3f), 0.14f),
                       arc(p, vec2(0.34f, 0.3f), 0.32f, 0.28f, kPi * 0.5f, kPi),
                       capsule(p, vec2(0.34f, 0.62f), vec2(0.5f, 0.62f), 0.14f),
                       capsule(p, vec2(-0.3f, 0.05f), vec2(0.38f, 0.05f), 0.12f)});
    };
    d.push_back({"facebook", {solid([f](vec2 p) { return f(p + vec2(0.f, 0.06f)); }, kShade), solid(f, kWhite)}});
    auto camera = [](vec2 p) {
      return std::min({std::abs(rounded_box(p, vec2(0.f), vec2(0.68f, 0.68f), 0.24f)) - 0.08f,
                       std::abs(circle(p, vec2(0.f), 0.3f)) - 0.08f, circle(p, vec2(0.4f, 0.4f), 0.09f)});
    };
    d.push_back({"instagram", {solid([camera](vec2 p) { return camera(p + vec2(0.f, 0.06f)); }, kShade),
                               solid(camera, kWhite)}});
  }
  d.push_back({"plus",
               {solid([](vec2 p) {
                  return std::min(capsule(p, vec2(-0.55f, 0.f), vec2(0.55f, 0.f), 0.15f),
                                  capsule(p, vec2(0.f, -0.55f), vec2(0.f, 0.55f), 0.15f));
                }, kWhite)}});
  auto bulb = [](vec2 p) {
    return std::min({circle(p, vec2(0.f, 0.22f), 0.5f),
                     rounded_box(p, vec2(0.f, -0.3f), vec2(0.24f, 0.22f), 0.06f)});
  };
  d.push_back({"bulb",
               {solid([bulb](vec2 p) { return bulb(p + vec2(0.f, 0.06f)); }, kShade),
                {bulb, vec4(1.f, 0.97f, 0.7f, 1.f), vec4(1.f, 0.85f, 0.3f, 1.f)},
                solid([](vec2 p) {
                  return std::min({capsule(p, vec2(-0.22f, -0.38f), vec2(0.22f, -0.38f), 0.045f),
                                   capsule(p, vec2(-0.2f, -0.52f), vec2(0.2f, -0.52f), 0.045f),
                                   capsule(p, vec2(-0.1f, -0.64f), vec2(0.1f, -0.64f), 0.05f)});
                }, vec4(0.45f, 0.45f, 0.5f, 1.f)),
                solid([](vec2 p) { return capsule(p, vec2(-0.22f, 0.3f), vec2(-0.1f, 0.5f), 0.06f); },
                      vec4(1.f, 1.f, 1.f, 0.85f))}});
  // The app's icon: a glass tube of sorted balls on a night-blue tile.
  {
    auto tube = [](vec2 p) { return rounded_box(p, vec2(0.f, -0.2f), vec2(0.3f, 0.72f), 0.28f); };
    // Adding to the distance shrinks the shape by 0.05, so the rim keeps only the brighter glass
    // colour.
    auto inside = [tube](vec2 p) { return tube(p) + 0.05f; };
    std::vector<Layer> layers = {
        {[](vec2 p) { return rounded_box(p, vec2(0.f), vec2(0.98f, 0.98f), 0.36f); },
         vec4(0.16f, 0.22f, 0.45f, 1.f), vec4(0.06f, 0.08f, 0.2f, 1.f)},
        solid([tube](vec2 p) { return tube(p + vec2(-0.04f, 0.05f)); }, vec4(0.f, 0.f, 0.f, 0.3f)),
        solid(tube, vec4(0.85f, 0.95f, 1.f, 0.55f)),
        solid(inside, vec4(0.55f, 0.75f, 0.95f, 0.35f)),
    };
    const vec4 colors[3] = {{0.95f, 0.27f, 0.3f, 1.f}, {1.f, 0.8f, 0.15f, 1.f}, {0.2f, 0.75f, 0.4f, 1.f}};
    for (int i = 0; i < 3; ++i) {
      // The spacing of 0.38 is twice the ball's radius, so the balls just touch, at y = -0.66,
      // -0.28 and 0.10. The lowest ends at -0.85, above the inner glass floor at -0.87.
      vec2 c{0.f, -0.66f + 0.38f * static_cast<float>(i)};
      layers.push_back({[c](vec2 p) { return circle(p, c, 0.19f); }, colors[i] * vec4(1.15f, 1.15f, 1.15f, 1.f),
                        colors[i] * vec4(0.75f, 0.75f, 0.75f, 1.f)});
      layers.push_back(solid([c](vec2 p) { return circle(p, c + vec2(-0.07f, 0.07f), 0.05f); },
                             vec4(1.f, 1.f, 1.f, 0.7f)));
    }
    // A lifted blue ball above the mouth, as in play.
    vec2 lifted{0.f, 0.74f};
    layers.push_back({[lifted](vec2 p) { return circle(p, lifted, 0.17f); }, vec4(0.4f, 0.7f, 1.f, 1.f),
                      vec4(0.2f, 0.4f, 0.9f, 1.f)});
    // Comes after the balls so that the glass edge lies in front of them.
    layers.push_back(solid([tube](vec2 p) { return std::abs(tube(p)) - 0.025f; }, vec4(1.f, 1.f, 1.f, 0.8f)));
    d.push_back({"appicon", std::move(layers)});
  }
  // A glass tube standing upright: an open outline with a rim, for the extra-tube aid.
  {
    auto tube = [](vec2 p) {
      float wall = std::abs(capsule(p, vec2(0.f, -0.5f), vec2(0.f, 0.9f), 0.3f)) - 0.075f;
      // Cuts off the capsule's upper end, which leaves the tube open at y = 0.66; the rim bar,
      // covering 0.60 to 0.76, hides the cut.
      wall = std::max(wall, p.y - 0.66f);
      return std::min(wall, capsule(p, vec2(-0.4f, 0.68f), vec2(0.4f, 0.68f), 0.08f));
    };
    d.push_back({"tube",
                 {solid([tube](vec2 p) { return tube(p + vec2(0.f, 0.06f)); }, kShade), solid(tube, kWhite),
                  solid([](vec2 p) { return capsule(p, vec2(0.f, -0.5f), vec2(0.f, -0.12f), 0.17f); },
                        vec4(1.f, 1.f, 1.f, 0.55f))}});
  }
  // A ball bursting into rays, for the removal aid.
  auto burst = [](vec2 p) {
    float d = circle(p, vec2(0.f), 0.38f);
    for (int i = 0; i < 8; ++i) {
      // The half step of 22.5 degrees keeps the rays off the axes. They begin at 0.51, clear of
      // the ball's edge at 0.38.
      float a = static_cast<float>(i) * kPi / 4.f + kPi / 8.f;
      vec2 dir{std::cos(a), std::sin(a)};
      d = std::min(d, capsule(p, dir * 0.58f, dir * 0.84f, 0.07f));
    }
    return d;
  };
  d.push_back({"burst",
               {solid([burst](vec2 p) { return burst(p + vec2(0.f, 0.06f)); }, kShade), solid(burst, kWhite)}});
  return d;
}

// Draws one sprite into the square of `cell` pixels at `origin` of `image`.
void draw_cell(const Drawing& dr, raster::Image& image, glm::ivec2 origin, int cell) {
  const float half = static_cast<float>(cell) * 0.5f;
  const bool soft = std::string_view(dr.id) == "glow";
  for (int y = 0; y < cell; ++y)
    for (int x = 0; x < cell; ++x) {
      // Samples pixel centres and flips y, because row 0 is the top. In a cell of 4 pixels, x = 0
      // maps to -0.75 and y = 0 to +0.75.
      vec2 p{(static_cast<float>(x) + 0.5f) / half - 1.f, 1.f - (static_cast<float>(y) + 0.5f) / half};
      for (const Layer& layer : dr.layers) {
        // "glow" is the one soft shape: its coverage falls off over the whole radius.
        float d = layer.sdf(p);
        // Multiplying by `half` turns the distance into pixels, so edges are equally sharp at
        // every cell size. The glow instead runs from 1 at the centre to 0 at radius 0.98, and
        // squaring it drops the halfway value from 0.5 to 0.25.
        float cov = soft ? glm::clamp(-d / 0.98f, 0.f, 1.f) : raster::coverage(d * half);
        if (soft) cov *= cov;
        vec4 c = glm::mix(layer.bottom, layer.top, p.y * 0.5f + 0.5f);
        image.blend(origin.x + x, origin.y + y, c, cov);
      }
    }
}

}  // namespace

std::vector<SpritePainting> game_icons() {
  std::vector<SpritePainting> out;
  for (Drawing& dr : drawings()) {
    const float border = dr.border;
    std::string id = dr.id;
    // Shared so that copies of the closure refer to one drawing instead of duplicating its layers.
    auto shared = std::make_shared<const Drawing>(std::move(dr));
    // Takes the cell's width as the side of the square, so the cell has to be as tall as it is
    // wide.
    out.push_back({std::move(id), [shared](raster::Image& cell) { draw_cell(*shared, cell, {0, 0}, cell.size.x); }, border});
  }
  return out;
}

raster::Image draw_icon(std::string_view id, int size) {
  for (const Drawing& dr : drawings()) {
    // The string_view on the right makes this compare text, not pointers.
    if (dr.id != id) continue;
    raster::Image image({size, size});
    draw_cell(dr, image, {0, 0}, size);
    return image;
  }
  return {};
}

}  // namespace gt
