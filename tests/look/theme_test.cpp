#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "look/theme.h"
#include "platform/render/palette.h"

namespace gt {
namespace {

// How far apart, in CIE76 Lab, two ball colours of a theme and a ball and its background must
// stand. The classic palette (29 and more) sets the bar for the balls; backgrounds are
// large, soft areas, so a little less is enough there.
constexpr float kBallsApart = 25.f;
constexpr float kBackgroundApart = 20.f;

TEST(Themes, EveryPaletteKeepsItsTwelveBallsApartAndOffItsBackground) {
  for (const Theme& t : themes()) {
    SCOPED_TRACE(std::string(t.id));
    const std::vector<glm::vec3> behind = theme_background_colors(t);
    ASSERT_EQ(behind.size(), 2 + 2 * t.water.size());
    for (std::size_t i = 0; i < t.balls.size(); ++i) {
      EXPECT_EQ(t.balls[i].a, 1.f) << "ball " << i + 1;
      for (std::size_t j = i + 1; j < t.balls.size(); ++j)
        EXPECT_GE(lab_distance(t.balls[i], t.balls[j]), kBallsApart) << "balls " << i + 1 << " and " << j + 1;
      for (std::size_t k = 0; k < behind.size(); ++k)
        EXPECT_GE(lab_distance(t.balls[i], behind[k]), kBackgroundApart) << "ball " << i + 1 << " on background " << k;
    }
    EXPECT_FALSE(t.palette_note.empty());
    EXPECT_FALSE(t.water.empty());
  }
}

TEST(Themes, TheShopOffersEightOrMoreDistinctLooksWithTheDefaultFirst) {
  auto all = themes();
  ASSERT_GE(all.size(), 8u);
  EXPECT_EQ(all.front().id, kDefaultThemeId);
  std::set<std::string_view> ids, names;
  std::set<int> finishes, shapes, tubes;
  for (const Theme& t : all) {
    // Ids are store keys and the theme in use: short enough to never need the heap.
    EXPECT_LE(t.id.size(), 15u) << t.id;
    EXPECT_TRUE(ids.insert(t.id).second) << t.id << " twice";
    EXPECT_TRUE(names.insert(t.name).second) << t.name << " twice";
    finishes.insert(static_cast<int>(t.finish));
    shapes.insert(static_cast<int>(t.shape));
    tubes.insert(static_cast<int>(t.tube));
    EXPECT_EQ(find_theme(t.id), &t);
  }
  EXPECT_GE(finishes.size() + shapes.size(), 3u + 3u);
  EXPECT_GE(tubes.size(), 3u);
  EXPECT_EQ(find_theme("themebogus"), nullptr);
  EXPECT_EQ(theme_index(""), -1);
}

// Radius of an outline at height y (outlines rise monotonically in y above their bottom).
float radius_at(std::span<const glm::vec2> outline, float y) {
  for (std::size_t i = 1; i < outline.size(); ++i) {
    glm::vec2 a = outline[i - 1], b = outline[i];
    if (y >= a.y && y <= b.y) return b.y > a.y ? glm::mix(a.x, b.x, (y - a.y) / (b.y - a.y)) : std::max(a.x, b.x);
  }
  return 0.f;
}

TEST(Themes, EveryTubeShapeLetsFourBallsStandInsideItsGlass) {
  // Board units of the classic tube: ball radius 0.125, wall 0.02, slots from 0.33 by 0.27.
  const float unit = 0.165f, ball = 0.125f / unit, wall = 0.02f / unit;
  for (TubeStyle style : {TubeStyle::TestTube, TubeStyle::Flask, TubeStyle::Bottle, TubeStyle::Beaker}) {
    auto outline = tube_outline(style);
    SCOPED_TRACE(static_cast<int>(style));
    ASSERT_GE(outline.size(), 2u);
    EXPECT_EQ(outline.front().x, 0.f) << "starts at the bottom centre";
    EXPECT_NEAR(outline.back().y, kTubeRimHeight, 1e-4f) << "the rim stands where the classic rim does";
    // The lowest ball rests on the floor, every ball fits through the glass up to the rim (the top
    // ball stands a little proud of it), and the rim stays
    // within half the tube spacing (0.25) of the tube's axis.
    EXPECT_LE(tube_floor(style), (0.33f - 0.125f) / unit + 1e-4f);
    for (float y = 0.33f / unit - ball * 0.6f; y <= kTubeRimHeight; y += 0.01f / unit)
      EXPECT_GE(radius_at(outline, y) - wall, ball * 1.04f) << "at height " << y * unit;
    for (const glm::vec2& p : outline) EXPECT_LE(p.x * unit, 0.23f);
  }
}

}  // namespace
}  // namespace gt
