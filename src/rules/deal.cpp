/*
 * Deals a board from a random source and turns a board into a level value. The balls stay in one
 * flat list while they are mixed and are cut into tubes afterwards, so swaps never change how many
 * balls a colour has.
 */
#include "rules/deal.h"

#include <algorithm>
#include <utility>

namespace gt {

LevelAsset asset_of(const Deal& deal) {
  LevelAsset level;
  for (size_t t = 0; t < deal.size(); ++t) {
    ColumnAsset column;
    column.ID = static_cast<int32_t>(t + 1);
    for (int32_t c : deal[t]) column.balls.push_back(BallAsset{c});
    level.column.push_back(std::move(column));
  }
  return level;
}

bool any_complete(const Deal& deal) {
  return std::any_of(deal.begin(), deal.end(), [](const std::vector<int32_t>& t) {
    return t.size() == static_cast<size_t>(kTubeCapacity) &&
           std::all_of(t.begin(), t.end(), [&](int32_t c) { return c == t[0]; });
  });
}

Deal make_deal(int colours, int empties, int swaps, DealRandom& random) {
  std::vector<int32_t> balls;
  for (int c = 1; c <= colours; ++c) {
    for (int k = 0; k < kTubeCapacity; ++k) balls.push_back(c);
  }
  const uint32_t total = static_cast<uint32_t>(balls.size());
  Deal deal;
  for (int s = 0;; ++s) {
    // Once `swaps` exchanges are done, each pass cuts the list afresh; a complete tube costs one
    // more swap.
    if (s >= swaps) {
      deal.clear();
      for (int t = 0; t < colours; ++t) {
        deal.emplace_back(balls.begin() + t * kTubeCapacity,
                          balls.begin() + (t + 1) * kTubeCapacity);
      }
      if (!any_complete(deal)) break;
    }
    // Swapping is symmetric, so the unspecified order of the two draws cannot change the board.
    std::swap(balls[random.below(total)], balls[random.below(total)]);
  }
  random.shuffle(deal);
  std::vector<int32_t> names;
  for (int c = 1; c <= colours; ++c) names.push_back(c);
  random.shuffle(names);
  for (auto& tube : deal) {
    for (int32_t& c : tube) c = names[static_cast<size_t>(c - 1)];
  }
  for (int e = 0; e < empties; ++e) deal.emplace_back();
  return deal;
}

}  // namespace gt
