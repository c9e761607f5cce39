#include "rules/packed_board.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace gt {

void PackedBoard::sort(int n) { std::sort(tubes.begin(), tubes.begin() + n, std::greater<>()); }

uint64_t PackedBoard::hash() const {
  uint64_t words[4];
  std::memcpy(words, tubes.data(), sizeof(words));
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (uint64_t w : words) {
    h ^= w + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
  }
  return h;
}

bool PackedBoard::won(int n) const {
  for (int i = 0; i < n; ++i) {
    const TubeInfo& info = tube_info(tubes[i]);
    if (info.count != 0 && !info.complete) return false;
  }
  return true;
}

int moves_lower_bound(const PackedBoard& board, int n) {
  // Each colour ends in one tube of its own. With tube T as the end of colour c, a ball of c
  // outside T moves at least once; a ball of c in T's bottom run of c stays; a ball of c in T
  // above a ball of another colour moves at least twice (out, so the ball below can leave,
  // and back). Every other ball moves at least once. So the moves are at least the balls
  // minus, for each colour, the best of its tubes' run-minus-returns; a tube that holds no
  // ball of c is worth 0 to it. Letting each colour pick alone (two may pick one tube) keeps
  // this below every real solution.
  constexpr int kNoTube = -16;
  int best[kBallPaletteSize + 1];
  uint8_t holding[kBallPaletteSize + 1] = {};  // tubes that hold the colour
  for (int c = 0; c <= kBallPaletteSize; ++c) best[c] = kNoTube;
  int balls = 0;
  for (int i = 0; i < n; ++i) {
    const PackedTube t = board.tubes[static_cast<std::size_t>(i)];
    const TubeInfo& info = tube_info(t);
    if (info.count == 0) continue;
    balls += info.count;
    // Balls of each colour above the bottom run (at most three distinct colours).
    uint8_t colour[kTubeCapacity];
    int8_t above[kTubeCapacity];
    int kinds = 0;
    for (int s = info.run; s < info.count; ++s) {
      const uint8_t c = static_cast<uint8_t>((t >> (4 * s)) & 0xFu);
      int k = 0;
      while (k < kinds && colour[k] != c) ++k;
      if (k == kinds) {
        colour[kinds] = c;
        above[kinds++] = 0;
      }
      ++above[k];
    }
    int bottom_value = info.run;
    for (int k = 0; k < kinds; ++k) {
      if (colour[k] == info.bottom) {
        bottom_value -= above[k];
        continue;
      }
      best[colour[k]] = std::max<int>(best[colour[k]], -above[k]);
      ++holding[colour[k]];
    }
    best[info.bottom] = std::max(best[info.bottom], bottom_value);
    ++holding[info.bottom];
  }
  int kept = 0;
  for (int c = 1; c <= kBallPaletteSize; ++c) {
    if (holding[c] == 0) continue;
    int value = best[c];
    if (holding[c] < n) value = std::max(value, 0);
    kept += value;
  }
  return balls - kept;
}

}  // namespace gt
