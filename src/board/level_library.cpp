/*
 * Loads the whole level set once and serves lookups from memory. The constructor counts the files,
 * sizes the entries, parses them, on several threads when there are many, and then measures the
 * largest tube and ball counts. A parse failure is kept as text in its entry and logged when
 * find() asks for that number. The capacity rules are checked at each lookup, because the capacity
 * comes from the caller of find().
 */
#include "board/level_library.h"

#include <algorithm>
#include <memory>
#include <thread>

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
  int32_t count = 0;
  // Counts an unbroken run from 1: with files 1, 2, 3 and 5 the count is 3. The error_code form
  // makes a failed query end the run instead of throwing.
  for (std::error_code ec;; ++count)
    if (!std::filesystem::is_regular_file(root_ / "Level" / file_name(count + 1), ec)) break;
  // Sized before any thread starts, because the workers hold references into this vector and it
  // must not grow under them.
  levels_.resize(static_cast<std::size_t>(count));

  // Thousands of small files: read and parsed on a few threads, each into its own entries.
  const AssetLoader& assets = AssetLoader::main();
  auto load_range = [&](int32_t first, int32_t step) {
    for (int32_t n = first; n <= count; n += step) {
      Entry& entry = levels_[static_cast<std::size_t>(n - 1)];
      if (std::optional<Json> json = assets.load_json("Level/Level" + std::to_string(n)))
        entry.level = parse_level_asset(*json, file_name(n), &entry.error);
      else
        entry.error = file_name(n) + ": cannot be read";
    }
  };
  // hardware_concurrency() may return 0 when the number is unknown, so the lower bound keeps one
  // worker.
  const int32_t workers = std::clamp<int32_t>(static_cast<int32_t>(std::thread::hardware_concurrency()), 1, 8);
  std::vector<std::thread> threads;
  for (int32_t w = 1; w < workers && count > 64; ++w) threads.emplace_back(load_range, w + 1, workers);
  // The calling thread is a worker too. With 4 workers it takes 1, 5, 9 and the others start at 2,
  // 3 and 4; with no threads the step must be 1 or levels would be skipped.
  load_range(1, threads.empty() ? 1 : workers);
  for (std::thread& t : threads) t.join();

  for (const Entry& entry : levels_) {
    if (!entry.level) continue;
    int balls = 0;
    for (const ColumnAsset& c : entry.level->column) balls += static_cast<int>(c.balls.size());
    max_tubes_ = std::max(max_tubes_, static_cast<int>(entry.level->column.size()));
    max_balls_ = std::max(max_balls_, balls);
  }
}

std::string LevelLibrary::board_fault(const LevelAsset& level, int32_t maxball) {
  if (level.column.empty()) return "column: no tubes";
  for (std::size_t i = 0; i < level.column.size(); ++i) {
    if (static_cast<int32_t>(level.column[i].balls.size()) > maxball)
      return "column[" + std::to_string(i) + "].balls: more than " + std::to_string(maxball) + " balls";
  }
  // front() needs the check for no tubes above.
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
