#pragma once
// A board of up to 16 tubes of capacity 4 packed into 32 bytes, for the level search.
// A tube is 16 bits: four 4-bit colour slots, bottom first, 0 for a free slot, so every colour
// id of the palette fits. Positions that differ only in the order of tubes are one position once sorted.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "rules/level.h"

namespace gt {

inline constexpr int kMaxBoardTubes = 16;
// The packing holds four places of four bits.
static_assert(kTubeCapacity == 4, "a packed tube holds four balls");
static_assert(kBallPaletteSize <= 15, "a packed ball is four bits");

using PackedTube = uint16_t;

/// What the search needs to know of one tube, precomputed for all 65536 encodings.
struct TubeInfo {
  uint8_t count = 0;      // balls in the tube
  uint8_t top = 0;        // colour of the top ball, 0 when empty
  uint8_t bottom = 0;     // colour of the bottom ball, 0 when empty
  uint8_t run = 0;        // length of the run of the bottom colour from the bottom up
  bool uniform = false;   // non-empty and one colour only
  bool complete = false;  // kTubeCapacity balls of one colour
  bool valid = false;     // free slots only above balls
};

/// Facts of a packed tube known to be valid (free slots only above balls, as every board the
/// search makes): the search asks for them at every move, so they are worked out from the
/// bits and cost no memory read, and no check. Pure; any thread.
constexpr TubeInfo valid_tube_info(PackedTube tube) {
  const unsigned t = tube;
  TubeInfo info;
  info.valid = true;
  // Balls sit from the bottom up: the count is the number of the highest used slot.
  info.count = static_cast<uint8_t>((std::bit_width(t) + 3) / 4);
  if (info.count == 0) return info;
  info.top = static_cast<uint8_t>((t >> (4 * (info.count - 1))) & 0xFu);
  info.bottom = static_cast<uint8_t>(t & 0xFu);
  // The bottom run ends at the first slot whose colour differs from the bottom's.
  const unsigned diff = t ^ (info.bottom * 0x1111u);
  info.run = static_cast<uint8_t>(std::min<int>(info.count, std::countr_zero(diff) / 4));
  info.uniform = info.run == info.count;
  info.complete = info.uniform && info.count == kTubeCapacity;
  return info;
}

/// Facts of any packed tube: an encoding with a free slot below a ball is not valid and has
/// no other facts. Pure; any thread.
constexpr TubeInfo tube_info(PackedTube tube) {
  const unsigned t = tube;
  const int count = (std::bit_width(t) + 3) / 4;
  // One bit per slot that holds a ball; a valid tube has no free slot below a ball.
  unsigned used = t | (t >> 1);
  used = (used | (used >> 2)) & 0x1111u;
  if (used != (0x1111u >> (16 - 4 * count))) return TubeInfo{};
  return valid_tube_info(tube);
}

/// `tube` with its top ball removed. Requires a non-empty tube.
inline PackedTube tube_pop(PackedTube tube, const TubeInfo& info) {
  return static_cast<PackedTube>(tube & ~(0xFu << (4 * (info.count - 1))));
}
/// `tube` with `colour` added on top. Requires room.
inline PackedTube tube_push(PackedTube tube, const TubeInfo& info, uint8_t colour) {
  return static_cast<PackedTube>(tube | (static_cast<unsigned>(colour) << (4 * info.count)));
}

struct PackedBoard {
  std::array<PackedTube, kMaxBoardTubes> tubes{};  // unused places stay 0

  bool operator==(const PackedBoard& o) const {
    return std::memcmp(tubes.data(), o.tubes.data(), sizeof(tubes)) == 0;
  }
  /// Sorts the first `n` tubes, largest encoding first, so empty tubes come last.
  void sort(int n);
  /// The same order for a board sorted before apply_move(a, b): only those two tubes are out
  /// of place. The places past the board's tubes must hold 0.
  void sort_after_move(int n, int a, int b);
  uint64_t hash() const;
  /// True when every tube is empty or complete: the level counts as won.
  bool won(int n) const;
};

/// Whether moving the top ball of `from` onto `to` is a legal tap pair: `to` empty, or its top
/// of the same colour with room. Pure.
inline bool legal_move(const TubeInfo& from, const TubeInfo& to) {
  if (from.count == 0) return false;
  if (to.count == 0) return true;
  return to.top == from.top && to.count < kTubeCapacity;
}

/// Calls `fn(a, b)` for each legal move of a sorted board that the search considers: never
/// from a complete tube, never from a one-colour tube into an empty one, and only into the
/// first empty tube (all empty tubes are alike). Pruning keeps every solvable position solvable.
template <typename Fn>
void for_each_useful_move(const PackedBoard& board, int n, Fn&& fn) {
  // Tubes with room by the colour on top (0: empty), a bit each, so each source meets only
  // the tubes it may drop on.
  std::array<uint32_t, kBallPaletteSize + 1> room_under{};
  std::array<TubeInfo, kMaxBoardTubes> info;
  for (int i = 0; i < n; ++i) {
    const TubeInfo& t = info[static_cast<std::size_t>(i)] = valid_tube_info(board.tubes[static_cast<std::size_t>(i)]);
    if (t.count < kTubeCapacity) room_under[t.top] |= 1u << i;
  }
  // Only the first empty tube: all empty tubes are alike.
  const uint32_t first_empty = room_under[0] & (0u - room_under[0]);
  // Sources from the last tube back: the search expands the last child made first, so of
  // equally promising moves it follows the one from the first tube of the sorted board.
  for (int a = n - 1; a >= 0; --a) {
    const TubeInfo& ia = info[static_cast<std::size_t>(a)];
    if (ia.count == 0 || ia.complete) continue;
    uint32_t to = room_under[ia.top] & ~(1u << a);
    to |= first_empty & (static_cast<uint32_t>(ia.uniform) - 1u);
    for (; to != 0; to &= to - 1) fn(a, std::countr_zero(to));
  }
}

/// The board after moving the top ball of tube `a` onto tube `b` (unsorted).
inline PackedBoard apply_move(const PackedBoard& board, int a, int b) {
  PackedBoard next = board;
  const TubeInfo& ia = valid_tube_info(board.tubes[a]);
  next.tubes[a] = tube_pop(board.tubes[a], ia);
  next.tubes[b] = tube_push(board.tubes[b], valid_tube_info(board.tubes[b]), ia.top);
  return next;
}

/// A lower bound on the moves still needed: every ball above its tube's bottom run must move,
/// of the bottom runs of one colour in several tubes all but the one kept must move, and a ball
/// sitting above another colour in the tube its colour ends in must move out and back.
int moves_lower_bound(const PackedBoard& board, int n);

}  // namespace gt
