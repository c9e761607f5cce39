#include "rules/stars.h"

#include <algorithm>

namespace gt {

int32_t three_star_margin(int32_t best) { return std::max(2, best / 10); }

int32_t stars_for(int32_t moves, int32_t best, bool aided) {
  int32_t stars = kMaxStars;
  if (best > 0) {
    const int32_t margin = three_star_margin(best);
    // Wide enough for any level: best is capped far below where these could overflow.
    if (moves > best + 3 * margin) stars = 1;
    else if (moves > best + margin) stars = 2;
  }
  return aided ? std::min(stars, 1) : stars;
}

}  // namespace gt
