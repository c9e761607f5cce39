#pragma once
// Dealing a board: full tubes of each colour mixed by swapping balls, in random tube order
// with random colour names, then the empty tubes. Shared by the level generator and the
// game's own boards (the daily puzzle), so that a seed deals the same board everywhere.

#include <cstdint>
#include <vector>

#include "rules/deal_random.h"
#include "rules/level.h"

namespace gt {

/// Tubes of colour ids, bottom first.
using Deal = std::vector<std::vector<int32_t>>;

/// Some tube of `deal` is full of one colour.
bool any_complete(const Deal& deal);

/// `colours` full tubes mixed by at least `swaps` exchanges of two balls (more while any tube
/// is still complete), in random tube order with random colour names, followed by `empties`
/// empty tubes.
Deal make_deal(int colours, int empties, int swaps, DealRandom& random);

/// The level of `deal`: tubes numbered 1 upwards in deal order, no reward figures.
LevelAsset asset_of(const Deal& deal);

}  // namespace gt
