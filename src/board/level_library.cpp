#include "board/level_library.h"

#include <algorithm>
#include <memory>

#include "platform/assets/asset_loader.h"
#include "platform/log/log.h"

namespace gt {
namespace {
std::string file_name(int32_t number) { return "Level" + std::to_string(number) + ".json"; }
}  // namespace

const LevelLibrary& LevelLibrary::main() {
  static std::unique_ptr<LevelLibrary> library;
  const std::filesystem::path& root = AssetLoader::main().root();
  if (!library || library->root() != root) library = std::make_unique<LevelLibrary>(root);
  return *library;
}

LevelLibrary::LevelLibrary(std::filesystem::path root) : root_(std::move(root)) {
  const AssetLoader& assets = AssetLoader::main();
  for (int32_t n = 1;; ++n) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(root_ / "Level" / file_name(n), ec)) break;
    Entry entry;
    if (std::optional<Json> json = assets.load_json("Level/Level" + std::to_string(n))) {
      entry.level = parse_level_asset(*json, file_name(n), &entry.error);
    } else {
      entry.error = file_name(n) + ": cannot be read";
    }
    if (entry.level) {
      int balls = 0;
      for (const ColumnAsset& c : entry.level->column) balls += static_cast<int>(c.balls.size());
      max_tubes_ = std::max(max_tubes_, static_cast<int>(entry.level->column.size()));
      max_balls_ = std::max(max_balls_, balls);
    }
    levels_.push_back(std::move(entry));
  }
}

std::string LevelLibrary::board_fault(const LevelAsset& level, int32_t maxball) {
  if (level.column.empty()) return "column: no tubes";
  for (std::size_t i = 0; i < level.column.size(); ++i) {
    if (static_cast<int32_t>(level.column[i].balls.size()) > maxball)
      return "column[" + std::to_string(i) + "].balls: more than " + std::to_string(maxball) + " balls";
  }
  const auto& first = level.column.front().balls;
  if (first.empty()) return "column[0]: the first tube is empty, so the level would be won as it is built";
  bool uniform = std::all_of(first.begin(), first.end(), [&](const BallAsset& b) { return b.ID == first.front().ID; });
  if (uniform && static_cast<int32_t>(first.size()) == maxball)
    return "column[0]: the first tube is complete, so the level would be won as it is built";
  return {};
}

const LevelAsset* LevelLibrary::find(int32_t number, int32_t maxball) const {
  if (number < 1 || number > count()) {
    log_error("level {} not built: {} is missing", number, file_name(number));
    return nullptr;
  }
  const Entry& entry = levels_[static_cast<std::size_t>(number - 1)];
  if (!entry.level) {
    log_error("level {} not built: {}", number, entry.error);
    return nullptr;
  }
  if (std::string fault = board_fault(*entry.level, maxball); !fault.empty()) {
    log_error("level {} not built: {}: {}", number, file_name(number), fault);
    return nullptr;
  }
  return &*entry.level;
}

}  // namespace gt
