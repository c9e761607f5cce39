#pragma once
// The positions met by one search: each stored once (as a sorted board) with the way it was
// reached. An open-addressing table over a flat node array keeps lookups cheap.

#include <cstdint>
#include <vector>

#include "rules/packed_board.h"

namespace gt {

class PositionStore {
 public:
  static constexpr uint32_t kNone = 0xFFFFFFFFu;

  struct Node {
    PackedBoard board;  // sorted
    uint32_t parent = kNone;
    uint16_t depth = 0;  // moves from the start
    uint8_t bound = 0;   // moves_lower_bound of the board
    bool expanded = false;
  };

  explicit PositionStore(size_t expected = 1024);

  /// Index of `board` (sorted) if stored, else kNone.
  uint32_t find(const PackedBoard& board, uint64_t hash) const;
  /// Asks for the memory find(board, hash) starts at, so a later call does not wait on it.
  void prefetch(uint64_t hash) const { __builtin_prefetch(&slots_[home(hash)]); }
  /// Stores a new position; requires that find() returned kNone for it. The index is stable.
  uint32_t insert(const Node& node, uint64_t hash);

  Node& operator[](uint32_t i) { return nodes_[i]; }
  const Node& operator[](uint32_t i) const { return nodes_[i]; }
  size_t size() const { return nodes_.size(); }

 private:
  struct Slot {
    uint32_t node = kNone;
    uint32_t tag = 0;  // the hash's high half
  };
  // A position's first slot comes from the high half of its hash, which the slot keeps as its
  // tag: growing the table places every slot again without hashing a board.
  static uint32_t tag_of(uint64_t hash) { return static_cast<uint32_t>(hash >> 32); }
  size_t home(uint64_t hash) const { return tag_of(hash) & mask_; }
  void grow();

  std::vector<Node> nodes_;
  std::vector<Slot> slots_;
  size_t mask_ = 0;
};

}  // namespace gt
