#pragma once
// Remembers the deals of a level set and tells whether a new deal is one of them up to the
// order of tubes and a renaming of colours.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "rules/deal.h"

namespace gt {

class DealIndex {
 public:
  /// Whether `deal` equals a remembered deal up to tube order and colour renaming.
  bool contains(const Deal& deal) const;
  /// Remembers `deal`.
  void add(const Deal& deal);
  size_t size() const { return count_; }

  /// A value equal for deals that are the same up to tube order and colour renaming.
  static uint64_t invariant(const Deal& deal);
  /// Exact test: a tube matching and a colour bijection that map `a` onto `b`.
  static bool same_deal(const Deal& a, const Deal& b);

 private:
  std::unordered_map<uint64_t, std::vector<Deal>> buckets_;
  size_t count_ = 0;
};

}  // namespace gt
