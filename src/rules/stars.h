#pragma once
// The stars of a won level, measured against its proved shortest solution. Pure.

#include <cstdint>

namespace gt {

inline constexpr int32_t kMaxStars = 3;

/// Moves past the best that still earn three stars: a tenth of the best, at least two, so a
/// player need not find the very shortest line to be praised for a clean one.
int32_t three_star_margin(int32_t best);

/// Stars for a win in `moves` on a level whose proved shortest is `best` (0: none proved):
/// three within the margin, two within three margins, one beyond; one at most when an aid
/// (the extra tube or the removal) was used. A level with no proved best has nothing to
/// measure against and gives three without aids.
int32_t stars_for(int32_t moves, int32_t best, bool aided);

}  // namespace gt
