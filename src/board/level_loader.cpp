/*
 * Reads levels from disk one at a time, keeping nothing between calls. load_level_asset() runs a
 * level through reading, parsing and board_fault(), and gives up at the first stage that fails.
 * count_levels() and measure_levels() work over a range of numbers, the first to find where it
 * ends and the second to find the largest level in it.
 */
#include "board/level_loader.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/assets/asset_loader.h"
#include "platform/log/log.h"

namespace gt {

std::string board_fault(const LevelAsset& level, int32_t maxball) {
  for (std::size_t i = 0; i < level.column.size(); ++i) {
    if (static_cast<int32_t>(level.column[i].balls.size()) > maxball)
      return "column[" + std::to_string(i) + "].balls: more than " + std::to_string(maxball) +
             " balls";
  }
  // Must come before front() below; the loop above simply does nothing when there are no tubes.
  if (level.column.empty()) return "column: no tubes";
  const auto& first = level.column.front().balls;
  if (first.empty()) return "column[0]: the first tube is empty, so the level would be won as it is built";
  bool uniform = true;
  for (const BallAsset& b : first) uniform = uniform && b.ID == first.front().ID;
  // With a maxball of 4, four balls of one ID are refused, while three of them pass.
  if (uniform && static_cast<int32_t>(first.size()) == maxball)
    return "column[0]: the first tube is complete, so the level would be won as it is built";
  return {};
}

std::optional<LevelAsset> load_level_asset(int32_t number, int32_t maxball) {
  const std::string path = "Level/Level" + std::to_string(number);
  const std::string file = "Level" + std::to_string(number) + ".json";
  std::optional<Json> json = AssetLoader::main().load_json(path);
  if (!json) return std::nullopt;  // the loader has logged it
  std::string error;
  std::optional<LevelAsset> level = parse_level_asset(*json, file, &error);
  if (!level) {
    log_error("level {} not built: {}", number, error);
    return std::nullopt;
  }
  if (std::string fault = board_fault(*level, maxball); !fault.empty()) {
    log_error("level {} not built: {}: {}", number, file, fault);
    return std::nullopt;
  }
  return level;
}

int32_t count_levels() {
  const AssetLoader& assets = AssetLoader::main();
  int32_t n = 0;
  for (;;) {
    // Receives a failed file query, which then ends the count like an absent file instead of
    // throwing.
    std::error_code ec;
    auto file = assets.root() / "Level" / ("Level" + std::to_string(n + 1) + ".json");
    if (!std::filesystem::is_regular_file(file, ec)) return n;
    ++n;
  }
}

LevelExtent measure_levels(int32_t count) {
  LevelExtent extent;
  for (int32_t n = 1; n <= count; ++n) {
    std::optional<Json> json = AssetLoader::main().load_json("Level/Level" + std::to_string(n));
    if (!json) continue;
    // The parse error is not asked for, so a malformed level is passed over without a log line
    // here.
    std::optional<LevelAsset> level = parse_level_asset(*json, "", nullptr);
    if (!level) continue;
    int balls = 0;
    for (const ColumnAsset& c : level->column) balls += static_cast<int>(c.balls.size());
    // The two maxima are independent: levels of 5 tubes with 12 balls and 4 tubes with 16 balls
    // give 5 and 16.
    extent.tubes = std::max(extent.tubes, static_cast<int>(level->column.size()));
    extent.balls = std::max(extent.balls, balls);
  }
  return extent;
}

}  // namespace gt
