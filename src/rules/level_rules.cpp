/*
 * Checks a parsed level and gathers every fault instead of stopping at the first, so one call
 * reports them all. Tube IDs and colour IDs are each counted into an ordered map, which then shows
 * duplicates, strays and gaps in ascending order. The first tube and the reward chance are checked
 * last.
 */
#include "rules/level_rules.h"

#include <algorithm>
#include <map>

namespace gt {

std::vector<std::string> level_content_faults(const LevelAsset& level, const std::string& name,
                                              int32_t capacity) {
  std::vector<std::string> faults;
  auto fault = [&](const std::string& what) { faults.push_back(name + ": " + what); };
  const int n = static_cast<int>(level.column.size());
  // A negative capacity becomes 0 here; converted directly to size_t it would be huge and no tube
  // would count as overfull.
  const auto cap = static_cast<size_t>(std::max(capacity, 0));

  if (n == 0) fault("no tubes");
  if (n > kMaxLevelTubes) {
    fault(std::to_string(n) + " tubes, more than " + std::to_string(kMaxLevelTubes));
  }
  // Three tubes with IDs 1, 1 and 4 give four faults: 1 used 2 times, 4 outside 1..3, then 2 and 3
  // missing.
  std::map<int32_t, int> id_uses;
  for (const ColumnAsset& c : level.column) ++id_uses[c.ID];
  for (const auto& [id, uses] : id_uses) {
    if (uses > 1)
      fault("tube ID " + std::to_string(id) + " used " + std::to_string(uses) + " times");
    if (id < 1 || id > n) {
      fault("tube ID " + std::to_string(id) + " outside 1.." + std::to_string(n));
    }
  }
  for (int id = 1; id <= n; ++id) {
    if (!id_uses.contains(id))
      fault("tube ID " + std::to_string(id) + " missing (IDs run 1.." + std::to_string(n) + ")");
  }

  std::map<int32_t, int> colour_count;
  for (const ColumnAsset& c : level.column) {
    if (c.balls.size() > cap) {
      fault("tube " + std::to_string(c.ID) + " holds " + std::to_string(c.balls.size()) +
            " balls, over the capacity of " + std::to_string(capacity));
    }
    for (const BallAsset& b : c.balls) ++colour_count[b.ID];
  }
  // The highest colour ID, not the number of colours: IDs 1, 2 and 5 give 5, so 3 and 4 are
  // reported missing below.
  const int colours = colour_count.empty() ? 0 : colour_count.rbegin()->first;
  for (const auto& [colour, count] : colour_count) {
    if (colour < 1) {
      fault("colour ID " + std::to_string(colour) + " used; colour IDs start at 1");
    } else if (count != capacity) {
      fault("colour " + std::to_string(colour) + " has " + std::to_string(count) +
            " balls, expected " + std::to_string(capacity));
    }
  }
  for (int colour = 1; colour <= colours; ++colour) {
    if (!colour_count.contains(colour)) {
      fault("colour " + std::to_string(colour) + " missing (colour IDs run 1.." +
            std::to_string(colours) + " without gaps)");
    }
  }
  if (colours > kBallPaletteSize) {
    fault(std::to_string(colours) + " colours, more than the " + std::to_string(kBallPaletteSize) +
          " of the ball palette");
  }
  if (n > 0) {
    // First in build order, whatever its ID; front() needs the n > 0 test.
    const auto& first = level.column.front().balls;
    const bool complete = first.size() == cap &&
                          std::all_of(first.begin(), first.end(),
                                      [&](const BallAsset& b) { return b.ID == first[0].ID; });
    if (first.empty())
      fault("first tube is empty; the level would count as won during its own build");
    if (complete)
      fault("first tube is complete; the level would count as won during its own build");
  }
  if (level.percent150G < 0 || level.percent150G > 100) {
    fault("percent150G " + std::to_string(level.percent150G) + " outside 0..100");
  }
  return faults;
}

}  // namespace gt
