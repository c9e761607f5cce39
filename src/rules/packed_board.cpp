#include "rules/packed_board.h"

#include <algorithm>
#include <functional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

namespace gt {

void PackedBoard::sort(int n) { std::sort(tubes.begin(), tubes.begin() + n, std::greater<>()); }

#if defined(__SSE2__)
namespace {

// Sixteen tubes as two registers of eight lanes. Lanes hold the encoding less 0x8000, so the
// signed lane compare orders them as the unsigned encodings.
struct Lanes {
  __m128i lo;
  __m128i hi;
};

// Each lane k takes lane k + 1: the lane at `from` and above close up over it.
Lanes close_over(Lanes t, __m128i at_or_above_lo, __m128i at_or_above_hi) {
  const __m128i next_lo = _mm_or_si128(_mm_srli_si128(t.lo, 2), _mm_slli_si128(t.hi, 14));
  const __m128i next_hi = _mm_srli_si128(t.hi, 2);
  return {_mm_or_si128(_mm_and_si128(at_or_above_lo, next_lo), _mm_andnot_si128(at_or_above_lo, t.lo)),
          _mm_or_si128(_mm_and_si128(at_or_above_hi, next_hi), _mm_andnot_si128(at_or_above_hi, t.hi))};
}

// `value` goes in at lane `at`; the lanes from there up move one lane higher.
Lanes open_at(Lanes t, int at, __m128i value) {
  const __m128i index_lo = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  const __m128i index_hi = _mm_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15);
  const __m128i where = _mm_set1_epi16(static_cast<int16_t>(at));
  const __m128i prev_lo = _mm_slli_si128(t.lo, 2);
  const __m128i prev_hi = _mm_or_si128(_mm_slli_si128(t.hi, 2), _mm_srli_si128(t.lo, 14));
  const __m128i above_lo = _mm_cmpgt_epi16(index_lo, where);
  const __m128i above_hi = _mm_cmpgt_epi16(index_hi, where);
  const __m128i here_lo = _mm_cmpeq_epi16(index_lo, where);
  const __m128i here_hi = _mm_cmpeq_epi16(index_hi, where);
  auto pick = [&](__m128i keep, __m128i above, __m128i here, __m128i prev) {
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(above, prev), _mm_and_si128(here, value)),
                        _mm_andnot_si128(_mm_or_si128(above, here), keep));
  };
  return {pick(t.lo, above_lo, here_lo, prev_lo), pick(t.hi, above_hi, here_hi, prev_hi)};
}

// How many lanes are greater than `value`.
int greater_lanes(Lanes t, __m128i value) {
  const __m128i ones = _mm_packs_epi16(_mm_cmpgt_epi16(t.lo, value), _mm_cmpgt_epi16(t.hi, value));
  const __m128i sums = _mm_sad_epu8(_mm_and_si128(ones, _mm_set1_epi8(1)), _mm_setzero_si128());
  return _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums));
}

}  // namespace
#endif

void PackedBoard::sort_after_move(int n, int a, int b) {
#if defined(__SSE2__)
  // Take the two moved tubes out, then put each back at its rank: no branch on the data.
  (void)n;
  const __m128i bias = _mm_set1_epi16(static_cast<int16_t>(0x8000));
  Lanes t{_mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tubes.data())), bias),
          _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(tubes.data() + 8)), bias)};
  const __m128i moved_a = _mm_set1_epi16(static_cast<int16_t>(tubes[a] ^ 0x8000u));
  const __m128i moved_b = _mm_set1_epi16(static_cast<int16_t>(tubes[b] ^ 0x8000u));
  const __m128i x = _mm_max_epi16(moved_a, moved_b);
  const __m128i y = _mm_min_epi16(moved_a, moved_b);
  // Neither moved tube is above the larger one; the larger one is above the smaller when it differs.
  const int rank_x = greater_lanes(t, x);
  const int rank_y = greater_lanes(t, y) - static_cast<int>(tubes[a] != tubes[b]) + 1;
  const __m128i index_lo = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
  const __m128i index_hi = _mm_setr_epi16(8, 9, 10, 11, 12, 13, 14, 15);
  const int swap = (a ^ b) & -static_cast<int>(b < a);
  const int first = a ^ swap;
  const int last = b ^ swap;
  const __m128i from_last = _mm_set1_epi16(static_cast<int16_t>(last - 1));
  t = close_over(t, _mm_cmpgt_epi16(index_lo, from_last), _mm_cmpgt_epi16(index_hi, from_last));
  const __m128i from_first = _mm_set1_epi16(static_cast<int16_t>(first - 1));
  t = close_over(t, _mm_cmpgt_epi16(index_lo, from_first), _mm_cmpgt_epi16(index_hi, from_first));
  t = open_at(t, rank_x, x);
  t = open_at(t, rank_y, y);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(tubes.data()), _mm_xor_si128(t.lo, bias));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(tubes.data() + 8), _mm_xor_si128(t.hi, bias));
#else
  (void)a;
  (void)b;
  sort(n);
#endif
}

uint64_t PackedBoard::hash() const {
  uint64_t w[4];
  std::memcpy(w, tubes.data(), sizeof(w));
  // Each word through its own odd multiplier, folded and mixed once.
  uint64_t h = (w[0] * 0x9E3779B97F4A7C15ull) ^ (w[1] * 0xC2B2AE3D27D4EB4Full) ^
               (w[2] * 0x165667B19E3779F9ull) ^ (w[3] * 0xD6E8FEB86659FD93ull);
  h ^= h >> 32;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  return h;
}

bool PackedBoard::won(int n) const {
  for (int i = 0; i < n; ++i) {
    const TubeInfo& info = valid_tube_info(tubes[i]);
    if (info.count != 0 && !info.complete) return false;
  }
  return true;
}

namespace {

// The tubes of a shortest cycle through live nodes of the graph `next` (a mask of successors
// per node), as a mask; 0 when there is none.
uint32_t shortest_cycle(const std::array<uint32_t, kMaxBoardTubes>& next, uint32_t live) {
  uint32_t best = 0;
  int best_length = kMaxBoardTubes + 1;
  for (uint32_t from = live; from != 0; from &= from - 1) {
    const int v = std::countr_zero(from);
    // Breadth first from v, one layer per step, until v is reached again.
    std::array<uint32_t, kMaxBoardTubes + 1> layer{};
    layer[0] = 1u << v;
    uint32_t seen = 0;
    int length = 0;
    bool closed = false;
    while (!closed && length + 1 < best_length) {
      uint32_t out = 0;
      for (uint32_t l = layer[static_cast<std::size_t>(length)]; l != 0; l &= l - 1)
        out |= next[static_cast<std::size_t>(std::countr_zero(l))];
      out &= live;
      ++length;
      closed = (out & (1u << v)) != 0;
      out &= ~seen;
      if (out == 0) break;
      seen |= out;
      layer[static_cast<std::size_t>(length)] = out;
    }
    if (!closed) continue;
    // Walk back from v through the layers for one node of each.
    uint32_t cycle = 1u << v;
    int at = v;
    for (int k = length - 1; k >= 1; --k) {
      uint32_t l = layer[static_cast<std::size_t>(k)];
      while ((next[static_cast<std::size_t>(std::countr_zero(l))] & (1u << at)) == 0) l &= l - 1;
      at = std::countr_zero(l);
      cycle |= 1u << at;
    }
    best = cycle;
    best_length = length;
  }
  return best;
}

// What the bound reads of one valid tube, packed in 32 bits: the colours above the bottom
// run (a bit each), the bottom colour, the ball count and the run less the bottom colour's
// balls above it (offset by 4 so it is never negative).
struct BoundTube {
  static uint32_t of(PackedTube t) {
    const TubeInfo info = valid_tube_info(t);
    unsigned colours = 0;
    int returning = 0;
    for (int s = info.run; s < info.count; ++s) {
      const unsigned c = (t >> (4 * s)) & 0xFu;
      colours |= 1u << c;
      returning += c == info.bottom;
    }
    return colours | static_cast<uint32_t>(info.bottom) << 16 | static_cast<uint32_t>(info.count) << 20 |
           static_cast<uint32_t>(info.run - returning + 4) << 24;
  }
  static unsigned upper(uint32_t e) { return e & 0xFFFFu; }
  static int bottom(uint32_t e) { return static_cast<int>((e >> 16) & 0xFu); }
  static int count(uint32_t e) { return static_cast<int>((e >> 20) & 0xFu); }
  static int value(uint32_t e) { return static_cast<int>(e >> 24) - 4; }
};

// Every encoding's reading, made at the first bound asked for, so a run that never searches
// does not pay for it (256 KB; the tubes one search meets are few, so the entries it reads
// stay in cache).
const std::vector<uint32_t>& bound_tubes() {
  static const std::vector<uint32_t> table = [] {
    std::vector<uint32_t> t(1u << 16);
    for (uint32_t i = 0; i < t.size(); ++i) t[i] = BoundTube::of(static_cast<PackedTube>(i));
    return t;
  }();
  return table;
}

}  // namespace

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
  int8_t home[kBallPaletteSize + 1];  // the one tube of the best value, -1 on a tie
  for (int c = 0; c <= kBallPaletteSize; ++c) {
    best[c] = kNoTube;
    home[c] = -1;
  }
  std::array<uint16_t, kMaxBoardTubes> upper{};  // colours above the bottom run, a bit each
  unsigned present = 0;     // colours on the board
  unsigned everywhere = ~0u;  // colours that every tube holds
  uint32_t dirty = 0;       // tubes with balls above the bottom run
  int balls = 0;
  const uint32_t* readings = bound_tubes().data();
  for (int i = 0; i < n; ++i) {
    const uint32_t e = readings[board.tubes[static_cast<std::size_t>(i)]];
    const int count = BoundTube::count(e);
    if (count == 0) {
      everywhere = 0;
      continue;
    }
    balls += count;
    const unsigned colours = BoundTube::upper(e);
    const int bottom = BoundTube::bottom(e);
    upper[static_cast<std::size_t>(i)] = static_cast<uint16_t>(colours);
    const unsigned held = colours | (1u << bottom);
    present |= held;
    everywhere &= held;
    if (colours != 0) dirty |= 1u << i;
    const int value = BoundTube::value(e);
    const int before = best[bottom];
    // As masks, not branches: which tube wins is data the branch predictor cannot learn.
    const int above = -static_cast<int>(value > before);
    const int tie = -static_cast<int>(value == before);
    best[bottom] = (value & above) | (before & ~above);
    home[bottom] = static_cast<int8_t>((i & above) | (~above & (tie | (home[bottom] & ~tie))));
  }
  int kept = 0;
  for (unsigned cs = present; cs != 0; cs &= cs - 1) {
    const int c = std::countr_zero(cs);
    int value = best[c];
    if ((everywhere & (1u << c)) == 0) {
      value = std::max(value, 0);
    } else {
      // Every tube holds c: a tube with c only above another colour is worth minus those balls.
      for (int i = 0; i < n; ++i) {
        const PackedTube t = board.tubes[static_cast<std::size_t>(i)];
        const TubeInfo& info = valid_tube_info(t);
        if (info.bottom == c) continue;
        int above = 0;
        for (int s = info.run; s < info.count; ++s) above += ((t >> (4 * s)) & 0xFu) == static_cast<unsigned>(c);
        value = std::max(value, -above);
      }
    }
    home[c] = static_cast<int8_t>(home[c] | -static_cast<int>(value <= 0));
    kept += value;
  }
  // Tube T "waits for" tube U when U is the one best end of a colour found above T's bottom
  // run, and both are the one best end of their bottom colour with other balls above it. A
  // ball w of U's colour in T that moves only once goes straight to U, after U's lowest ball
  // above the run has left; that ball leaves only after w's own tube T has let go of the
  // balls above its run, so along a cycle T1 -> T2 -> ... -> T1 each tube's lowest upper
  // ball would have to leave before itself: one ball of each cycle moves at least twice. Any
  // other choice of end for one of the cycle's colours costs at least one move more already
  // (its best was the only best), and tubes of disjoint cycles are ends of distinct colours,
  // so disjoint cycles add one move each.
  std::array<uint32_t, kMaxBoardTubes> next{};
  uint32_t live = 0;
  for (unsigned cs = present; cs != 0; cs &= cs - 1) {
    const int h = home[std::countr_zero(cs)];
    live |= dirty & (static_cast<uint32_t>(h >= 0) << (h & 31));
  }
  for (uint32_t l = live; l != 0; l &= l - 1) {
    const int i = std::countr_zero(l);
    for (uint32_t cs = upper[static_cast<std::size_t>(i)]; cs != 0; cs &= cs - 1) {
      const int h = home[std::countr_zero(cs)];
      next[static_cast<std::size_t>(i)] |= static_cast<uint32_t>(h >= 0) << (h & 31);
    }
    next[static_cast<std::size_t>(i)] &= live & ~(1u << i);
  }
  // Tubes with no way in or no way out within the rest lie on no cycle: most boards keep none.
  for (;;) {
    uint32_t in = 0;
    uint32_t out = 0;
    for (uint32_t l = live; l != 0; l &= l - 1) {
      const int i = std::countr_zero(l);
      const uint32_t to = next[static_cast<std::size_t>(i)] & live;
      in |= to;
      if (to != 0) out |= 1u << i;
    }
    const uint32_t on_cycles = live & in & out;
    if (on_cycles == live) break;
    live = on_cycles;
  }
  int cycles = 0;
  while (live != 0) {
    const uint32_t cycle = shortest_cycle(next, live);
    if (cycle == 0) break;
    live &= ~cycle;
    ++cycles;
  }
  return balls - kept + cycles;
}

}  // namespace gt
