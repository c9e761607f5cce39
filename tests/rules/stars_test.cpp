#include "rules/stars.h"

#include <gtest/gtest.h>

namespace gt {
namespace {

TEST(Stars, MeasuredAgainstTheProvedBest) {
  struct Case {
    int32_t moves, best;
    bool aided;
    int32_t stars;
  } cases[] = {
      {50, 50, false, 3},   // the best itself
      {55, 50, false, 3},   // within the margin of a tenth
      {56, 50, false, 2},   // just past it
      {65, 50, false, 2},   // within three margins
      {66, 50, false, 1},   // beyond
      {500, 50, false, 1},
      {6, 6, false, 3},     // a short level's margin is two moves
      {8, 6, false, 3},
      {9, 6, false, 2},
      {12, 6, false, 2},
      {13, 6, false, 1},
      {50, 50, true, 1},    // an aid caps the best play at one
      {80, 50, true, 1},
      {40, 50, true, 1},    // the removal can make a level shorter than its best
      {120, 0, false, 3},   // no proved best: nothing to fall short of
      {120, 0, true, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(stars_for(c.moves, c.best, c.aided), c.stars)
        << c.moves << " moves, best " << c.best << (c.aided ? ", aided" : "");
}

}  // namespace
}  // namespace gt
