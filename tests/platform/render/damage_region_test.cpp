/*
 * Checks how DamageRegion turns floating-point boxes into a short list of whole-pixel rectangles
 * to redraw. Each test sets the screen size with reset(), feeds boxes through add() and looks at
 * rects() and whole(). Two helpers check what must hold however boxes are merged: nothing added is
 * lost and no pixel is covered twice.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render/damage_region.h"

namespace gt {
namespace {

using Rect = DamageRegion::Rect;

bool overlap(const Rect& a, const Rect& b) {
  // Strict comparisons: boxes that only share an edge, such as 0..10 and 10..20, do not overlap.
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
bool inside(const Rect& inner, const Rect& outer) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
         inner.max.y <= outer.max.y;
}
// Every box added must lie inside one of the rectangles, and no two rectangles overlap (the
// interface would blend twice where they did).
void expect_covered_and_disjoint(const DamageRegion& region, std::initializer_list<Rect> added) {
  const auto rects = region.rects();
  for (std::size_t a = 0; a < rects.size(); ++a)
    for (std::size_t b = a + 1; b < rects.size(); ++b) EXPECT_FALSE(overlap(rects[a], rects[b])) << a << " " << b;
  for (const Rect& r : added) {
    bool found = false;
    for (const Rect& c : rects) found = found || inside(r, c);
    EXPECT_TRUE(found) << "[" << r.min.x << "," << r.min.y << " - " << r.max.x << "," << r.max.y << "]";
  }
}

TEST(DamageRegion, BoxesWidenToWholePixelsAndStayOnTheScreen) {
  DamageRegion d;
  d.reset({100, 200});
  EXPECT_TRUE(d.empty());
  // Without a third argument the box grows by a pixel on each side: 10.4 rounds down to 10 and
  // gives 9, 30.2 rounds up to 31 and gives 32.
  d.add({10.4f, 20.6f}, {30.2f, 40.5f});
  ASSERT_EQ(d.rects().size(), 1u);
  EXPECT_EQ(d.rects()[0].min, glm::ivec2(9, 19));
  EXPECT_EQ(d.rects()[0].max, glm::ivec2(32, 42));
  d.add({-50.f, 190.f}, {5.f, 400.f}, 0.f);  // cut at the edges
  d.add({120.f, 10.f}, {150.f, 30.f});       // off the screen: nothing
  ASSERT_EQ(d.rects().size(), 2u);
  EXPECT_EQ(d.rects()[1].min, glm::ivec2(0, 190));
  EXPECT_EQ(d.rects()[1].max, glm::ivec2(5, 200));
  EXPECT_FALSE(d.whole());
}

TEST(DamageRegion, OverlapsJoinAndTooManyBoxesMergeTheClosest) {
  DamageRegion d;
  d.reset({1000, 1000});
  // c touches neither a nor b, only their union 10..80, so one pass of joining is not enough.
  const Rect a{{10, 10}, {50, 50}}, b{{40, 40}, {80, 80}}, c{{79, 10}, {90, 20}};
  for (const Rect& r : {a, b, c}) d.add(r.min, r.max, 0.f);
  // a and b overlap; their union then overlaps c.
  ASSERT_EQ(d.rects().size(), 1u);
  expect_covered_and_disjoint(d, {a, b, c});

  d.reset({1000, 1000});
  const Rect far[] = {{{0, 0}, {10, 10}}, {{300, 0}, {310, 10}}, {{600, 0}, {610, 10}},
                      {{900, 0}, {910, 10}}, {{0, 900}, {10, 910}}, {{20, 900}, {30, 910}}};
  // The last two boxes are 10 px apart, the others at least 290 px, so the cheapest merge is
  // clear.
  for (const Rect& r : far) d.add(r.min, r.max, 0.f);
  ASSERT_EQ(d.rects().size(), static_cast<std::size_t>(DamageRegion::kMaxRects));
  expect_covered_and_disjoint(d, {far[0], far[1], far[2], far[3], far[4], far[5]});
  // The two boxes 10 px apart became one, the ones across the screen did not.
  bool joined_near = false;
  for (const Rect& r : d.rects()) joined_near = joined_near || (r.min == glm::ivec2(0, 900) && r.max == glm::ivec2(30, 910));
  EXPECT_TRUE(joined_near);
  EXPECT_FALSE(d.whole());
}

TEST(DamageRegion, MostOfTheScreenOrAnUnplaceableBoxMeansTheWholeScreen) {
  DamageRegion d;
  d.reset({100, 100});
  d.add({0.f, 0.f}, {100.f, 60.f}, 0.f);
  EXPECT_FALSE(d.whole());
  // The first box covers 60% of the screen and stays a box; this one brings it to 75%, which
  // counts as everything.
  d.add({0.f, 60.f}, {100.f, 75.f}, 0.f);
  EXPECT_TRUE(d.whole());
  ASSERT_EQ(d.rects().size(), 1u);
  EXPECT_EQ(d.rects()[0].max, glm::ivec2(100, 100));

  d.reset({100, 100});
  d.add({0.f, 0.f}, {std::numeric_limits<float>::infinity(), 5.f});
  EXPECT_TRUE(d.whole());
  d.reset({100, 100});
  // Comparisons with NaN are false, so clamping could not place such a box; redrawing everything
  // is the result that loses nothing.
  d.add({std::nanf(""), 0.f}, {5.f, 5.f});
  EXPECT_TRUE(d.whole());
  d.reset({100, 100});
  EXPECT_TRUE(d.empty());
}

}  // namespace
}  // namespace gt
