/*
 * Linear probing over a power-of-two table whose slots index a flat node array; at most half the
 * slots are used, so each probe reaches a free one and ends.
 */
#include "rules/position_store.h"

namespace gt {

PositionStore::PositionStore(size_t expected) {
  size_t cap = 64;
  while (cap < expected * 2) cap *= 2;
  slots_.assign(cap, Slot{});
  mask_ = cap - 1;
  nodes_.reserve(expected);
}

uint32_t PositionStore::find(const PackedBoard& board, uint64_t hash) const {
  const uint32_t tag = tag_of(hash);
  for (size_t i = home(hash);; i = (i + 1) & mask_) {
    const Slot& s = slots_[i];
    if (s.node == kNone) return kNone;
    // Different hashes can share a tag, so the boards decide.
    if (s.tag == tag && nodes_[s.node].board == board) return s.node;
  }
}

uint32_t PositionStore::insert(const Node& node, uint64_t hash) {
  // With 64 slots, the 33rd position doubles the table first.
  if ((nodes_.size() + 1) * 2 > slots_.size()) grow();
  const uint32_t index = static_cast<uint32_t>(nodes_.size());
  // May move the nodes: references from operator[] end here, indices stay valid.
  nodes_.push_back(node);
  size_t i = home(hash);
  while (slots_[i].node != kNone) i = (i + 1) & mask_;
  slots_[i] = Slot{index, tag_of(hash)};
  return index;
}

void PositionStore::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.size() * 2, Slot{});
  mask_ = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.node == kNone) continue;
    size_t i = s.tag & mask_;
    while (slots_[i].node != kNone) i = (i + 1) & mask_;
    slots_[i] = s;
  }
}

}  // namespace gt
