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

// What the bound reads of one valid tube, packed in 32 bits: the colours it holds (a bit
// each), the bottom colour, the ball count and the run less the bottom colour's balls above
// it (offset by 4 so it is never negative).
struct BoundTube {
  static uint32_t of(PackedTube t) {
    const TubeInfo info = valid_tube_info(t);
    unsigned colours = info.count == 0 ? 0u : 1u << info.bottom;
    int returning = 0;
    for (int s = info.run; s < info.count; ++s) {
      const unsigned c = (t >> (4 * s)) & 0xFu;
      colours |= 1u << c;
      returning += c == info.bottom;
    }
    return colours | static_cast<uint32_t>(info.bottom) << 16 | static_cast<uint32_t>(info.count) << 20 |
           static_cast<uint32_t>(info.run - returning + 4) << 24;
  }
  static unsigned held(uint32_t e) { return e & 0xFFFFu; }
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

// The tubes that never get ready: a tube is ready when each colour that must leave it
// (`leaving`, a bit each) has a ready tube it may end in (`serves`). Places past the board's
// tubes hold 0 in both.
uint32_t never_ready(const std::array<uint16_t, kMaxBoardTubes>& leaving,
                     const std::array<uint16_t, kMaxBoardTubes>& serves) {
  unsigned free_ends = 0;  // colours with a ready tube to end in
  uint32_t counted = 0;    // ready tubes whose colours are in free_ends
#if defined(__SSE2__)
  // All sixteen tubes at once, eight to a register.
  const __m128i leave_lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(leaving.data()));
  const __m128i leave_hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(leaving.data() + 8));
  const __m128i serve_lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(serves.data()));
  const __m128i serve_hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(serves.data() + 8));
  const __m128i zero = _mm_setzero_si128();
  const __m128i bit_lo = _mm_setr_epi16(1, 2, 4, 8, 16, 32, 64, 128);
  const __m128i bit_hi = _mm_setr_epi16(256, 512, 1024, 2048, 4096, 8192, 16384, static_cast<int16_t>(0x8000));
  for (;;) {
    const __m128i f = _mm_set1_epi16(static_cast<int16_t>(free_ends));
    const __m128i met = _mm_packs_epi16(_mm_cmpeq_epi16(_mm_andnot_si128(f, leave_lo), zero),
                                        _mm_cmpeq_epi16(_mm_andnot_si128(f, leave_hi), zero));
    const uint32_t ready = static_cast<uint32_t>(_mm_movemask_epi8(met));
    const uint32_t now = ready & ~counted;
    if (now == 0) return ~ready & 0xFFFFu;
    counted = ready;
    const __m128i pick = _mm_set1_epi16(static_cast<int16_t>(now));
    __m128i ends = _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi16(_mm_and_si128(pick, bit_lo), bit_lo), serve_lo),
                                _mm_and_si128(_mm_cmpeq_epi16(_mm_and_si128(pick, bit_hi), bit_hi), serve_hi));
    ends = _mm_or_si128(ends, _mm_srli_si128(ends, 8));
    ends = _mm_or_si128(ends, _mm_srli_si128(ends, 4));
    ends = _mm_or_si128(ends, _mm_srli_si128(ends, 2));
    free_ends |= static_cast<unsigned>(_mm_cvtsi128_si32(ends)) & 0xFFFFu;
  }
#else
  for (;;) {
    uint32_t ready = 0;
    for (int i = 0; i < kMaxBoardTubes; ++i)
      ready |= static_cast<uint32_t>((leaving[static_cast<std::size_t>(i)] & ~free_ends) == 0) << i;
    const uint32_t now = ready & ~counted;
    if (now == 0) return ~ready & 0xFFFFu;
    counted = ready;
    for (uint32_t l = now; l != 0; l &= l - 1) free_ends |= serves[static_cast<std::size_t>(std::countr_zero(l))];
  }
#endif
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
  uint32_t ends[kBallPaletteSize + 1];  // of the tubes with c at the bottom, those of the best value
  for (int c = 0; c <= kBallPaletteSize; ++c) {
    best[c] = kNoTube;
    ends[c] = 0;
  }
  std::array<uint16_t, kMaxBoardTubes> held{};  // colours in the tube, a bit each
  std::array<uint8_t, kMaxBoardTubes> bottoms{};
  unsigned present = 0;       // colours on the board
  unsigned everywhere = ~0u;  // colours that every tube holds
  int balls = 0;
  const uint32_t* readings = bound_tubes().data();
  for (int i = 0; i < n; ++i) {
    const uint32_t e = readings[board.tubes[static_cast<std::size_t>(i)]];
    const unsigned colours = BoundTube::held(e);
    const int bottom = BoundTube::bottom(e);
    balls += BoundTube::count(e);
    held[static_cast<std::size_t>(i)] = static_cast<uint16_t>(colours);
    bottoms[static_cast<std::size_t>(i)] = static_cast<uint8_t>(bottom);
    present |= colours;
    everywhere &= colours;
    // As masks, not branches: which tube wins is data the branch predictor cannot learn. An
    // empty tube reads as colour 0, which no ball has.
    const int value = BoundTube::value(e);
    const int before = best[bottom];
    const uint32_t above = 0u - static_cast<uint32_t>(value > before);
    const uint32_t tie = 0u - static_cast<uint32_t>(value == before);
    best[bottom] = std::max(value, before);
    ends[bottom] = (ends[bottom] & ~above) | ((1u << i) & (above | tie));
  }
  int kept = 0;
  unsigned homed = 0;     // colours whose best is above 0 and in one tube only
  unsigned tied = 0;      // colours whose best is above 0 in several tubes
  unsigned anywhere = 0;  // colours worth nothing to keep: any tube without them will do
  for (unsigned cs = present; cs != 0; cs &= cs - 1) {
    const int c = std::countr_zero(cs);
    int value = best[c];
    const unsigned bit = 1u << c;
    if ((everywhere & bit) == 0) {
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
    kept += value;
    const unsigned worth = 0u - static_cast<unsigned>(value > 0);
    const unsigned one = 0u - static_cast<unsigned>((ends[c] & (ends[c] - 1)) == 0);
    homed |= bit & worth & one;
    tied |= bit & worth & ~one;
    anywhere |= bit & ~worth & ~everywhere;
    // A tube where c is at the bottom but worth less than nothing is no end of it.
    ends[c] &= 0u - static_cast<uint32_t>(best[c] >= 0);
  }
  // That sum is reached only by a solution that moves each ball as often as counted (once,
  // or twice for one above another colour in its own end) and ends each colour in a tube of
  // its best value. Then a ball that moves once goes straight to its end, which by then holds
  // only its own colour: every other ball there has left. So a tube is cleared (its last ball
  // that does not stay has left) only after the ends of the colours that leave it are. Below,
  // a tube is "ready" once that can be: at once when no ball must leave it, then when each
  // colour that must leave it has a ready tube it may end in. A colour with one best end must
  // end there, so that tube is no end for any other colour; a colour worth 0 may end in any
  // other tube. If some tube is never ready, no solution reaches the sum: one move more at
  // least. The choices here are freer than a real solution's (two colours may share an end;
  // an end need only be ready before the last of its colour's tubes, not before each), so
  // this can miss a shortfall but never invents one. It also sees every cycle of tubes that
  // each wait for the next one's colour to leave (the moves round such a cycle cannot start).
  const unsigned counted = homed | tied | anywhere;
  std::array<uint16_t, kMaxBoardTubes> serves{};   // colours the tube may be the end of
  std::array<uint16_t, kMaxBoardTubes> leaving{};  // colours that must leave the tube
  for (int i = 0; i < n; ++i) {
    const std::size_t t = static_cast<std::size_t>(i);
    const unsigned b = bottoms[t];
    const unsigned end = ((ends[b] >> i) & 1u) << b;  // the bottom colour's bit, when this is a best end of it
    const unsigned own = 0u - ((homed & end) >> b);   // the one end of its bottom colour
    serves[t] = static_cast<uint16_t>((end & own) | ((anywhere | (tied & end)) & ~own));
    leaving[t] = static_cast<uint16_t>(held[t] & counted & ~end);
  }
  return balls - kept + static_cast<int>(never_ready(leaving, serves) != 0);
}

}  // namespace gt
