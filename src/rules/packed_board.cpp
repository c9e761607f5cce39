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
  int bound = 0;
  uint8_t run_sum[kBallPaletteSize + 1] = {};
  uint8_t run_max[kBallPaletteSize + 1] = {};
  for (int i = 0; i < n; ++i) {
    const TubeInfo& info = tube_info(board.tubes[i]);
    if (info.count == 0) continue;
    bound += info.count - info.run;
    run_sum[info.bottom] = static_cast<uint8_t>(run_sum[info.bottom] + info.run);
    run_max[info.bottom] = std::max(run_max[info.bottom], info.run);
  }
  for (int c = 1; c <= kBallPaletteSize; ++c) bound += run_sum[c] - run_max[c];
  return bound;
}

}  // namespace gt
