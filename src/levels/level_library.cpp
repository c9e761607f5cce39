/*
 * Lists a folder of level files, then reads, parses and checks each level once into a table that
 * find answers from. The constructor fixes the list and the table size before any worker starts.
 * From then on the workers and find claim entries through one atomic state per level: the first to
 * come reads, the others wait. When all entries are done, read_all sets the maxima and only then
 * publishes completion, which wait relies on.
 */
#include "levels/level_library.h"

#include <algorithm>
#include <map>
#include <memory>
#include <thread>

#include "rules/level_rules.h"
#include "platform/assets/asset_loader.h"
#include "platform/log/log.h"
#include "platform/host/host.h"

namespace gt {
namespace {
std::string file_name(int32_t number) { return "Level" + std::to_string(number) + ".json"; }

// Logs each run of missing numbers below the last level as one line.
void report_gaps(const std::vector<bool>& present, int32_t last, const std::filesystem::path& dir) {
  for (int32_t n = 1; n <= last; ++n) {
    if (present[static_cast<std::size_t>(n)]) continue;
    int32_t to = n;
    while (to + 1 <= last && !present[static_cast<std::size_t>(to + 1)]) ++to;
    if (to == n)
      log_error("Level files: {} missing in {} (levels run 1..{}); level {} cannot be built",
                file_name(n), dir.string(), last, n);
    else
      log_error("Level files: {} to {} missing in {} (levels run 1..{}); levels {} to {} cannot "
                "be built",
                file_name(n), file_name(to), dir.string(), last, n, to);
    // Skips the run just reported. With levels 1, 2 and 6 present, n goes from 3 to 5 after one
    // line, and the loop goes on at 6.
    n = to;
  }
}
}  // namespace

std::shared_ptr<const LevelLibrary> LevelLibrary::shared() {
  static std::shared_ptr<const LevelLibrary> library;
  const std::filesystem::path& root = AssetLoader::main().root();
  // A new folder replaces the library. Holders of the old shared_ptr keep theirs, but a plain
  // reference from main() does not keep it alive.
  if (!library || library->root() != root)
    library = std::make_shared<const LevelLibrary>(root, Reading::kInBackground);
  return library;
}

std::vector<bool> LevelLibrary::scan(const std::filesystem::path& dir, bool& listed) {
  std::vector<bool> numbers;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    log_error("Level files: no folder {}; no level can be built", dir.string());
    return numbers;
  }
  std::filesystem::directory_iterator it(dir, ec), end;
  // The error_code form of increment does not throw; a failure ends the loop and the numbers found
  // so far are kept.
  for (; !ec && it != end; it.increment(ec)) {
    const std::optional<int> n = level_number_of(it->path().filename().string());
    if (!n) continue;
    if (*n > kMaxLevels) {
      log_error("Level files: {} in {} is past the last level number the game reads ({})",
                it->path().filename().string(), dir.string(), kMaxLevels);
      continue;
    }
    // Files come in no fixed order, so the vector only ever grows. Files 1 and 3 give size 4, with
    // slots 0 and 2 false.
    if (numbers.size() <= static_cast<std::size_t>(*n)) numbers.resize(static_cast<std::size_t>(*n) + 1);
    numbers[static_cast<std::size_t>(*n)] = true;
  }
  listed = !ec;
  if (ec) log_error("Level files: listing {} failed: {}", dir.string(), ec.message());
  if (numbers.empty() && !ec)
    log_error("Level files: no Level1.json, Level2.json, ... in {}; no level can be built", dir.string());
  return numbers;
}

LevelLibrary::LevelLibrary(std::filesystem::path root, Reading reading) : root_(std::move(root)) {
  // Every well-formed name counts, so a file that is missing, a folder or a broken link is
  // reported for its own number and the levels after it are still there.
  const std::filesystem::path dir = root_ / "Level";
  present_ = scan(dir, listed_);
  count_ = present_.empty() ? 0 : static_cast<int32_t>(present_.size()) - 1;
  report_gaps(present_, count_, dir);
  levels_.resize(static_cast<std::size_t>(count_));
  // make_unique zeroes the array, so every entry starts as kUnread.
  state_ = std::make_unique<std::atomic<std::uint8_t>[]>(static_cast<std::size_t>(count_));

  // Thousands of small files: read and parsed on a few threads. In the background fewer, so
  // the start-up work on the main thread keeps its cores.
  const auto cores = host::kThreads ? static_cast<int32_t>(std::thread::hardware_concurrency()) : 1;
  if (reading == Reading::kAtOnce || !host::kThreads) {
    // hardware_concurrency may return 0, which the clamp raises to 1. Up to 64 levels are read on
    // this thread alone; above that, 12 cores give 8 workers.
    read_all(count_ > 64 ? std::clamp<int32_t>(cores, 1, 8) : 1);
    return;
  }
  // Started last, when the list, table and states it uses are in place. Eight cores give 4
  // workers, this thread included.
  reader_ = std::thread([this, workers = std::clamp<int32_t>(cores / 2, 1, 4)] { read_all(workers); });
}

LevelLibrary::~LevelLibrary() {
  // The flag is checked between files, so the join waits only for those in hand. The join is
  // needed because the threads use this object's members, and destroying a joinable std::thread
  // ends the program.
  stop_.store(true, std::memory_order_relaxed);
  if (reader_.joinable()) reader_.join();
}

void LevelLibrary::read_all(int32_t workers) {
  // Workers take interleaved numbers: with three, the first reads 1, 4, 7 and the second 2, 5, 8.
  // No two of them compete for an entry; only find can get there first.
  auto read_range = [this](int32_t first, int32_t step) {
    for (int32_t n = first; n <= count_ && !stop_.load(std::memory_order_relaxed); n += step) {
      // Called for its effect. If find has claimed the entry, this waits for it, so read_ counts
      // finished entries only.
      entry(n);
      read_.fetch_add(1, std::memory_order_relaxed);
    }
  };
  std::vector<std::thread> threads;
  for (int32_t w = 1; w < workers; ++w) threads.emplace_back(read_range, w + 1, workers);
  read_range(1, workers);
  for (std::thread& t : threads) t.join();
  // A stopped read leaves gaps in the table, so neither the maxima nor completion may be
  // published.
  if (stop_.load(std::memory_order_relaxed)) return;

  for (const Entry& e : levels_) {
    if (!e.level) continue;
    int balls = 0;
    for (const ColumnAsset& c : e.level->column) balls += static_cast<int>(c.balls.size());
    max_tubes_ = std::max(max_tubes_, static_cast<int>(e.level->column.size()));
    max_balls_ = std::max(max_balls_, balls);
  }
  // The maxima are plain ints. They must be written before this release store, which pairs with
  // the acquire load in wait.
  complete_.store(true, std::memory_order_release);
  complete_.notify_all();
}

void LevelLibrary::wait() const {
  while (!complete_.load(std::memory_order_acquire)) complete_.wait(false, std::memory_order_acquire);
}

int LevelLibrary::max_tubes() const {
  wait();
  return max_tubes_;
}

int LevelLibrary::max_balls() const {
  wait();
  return max_balls_;
}

// The number must be within 1..count_; nothing here checks it. Level 1 sits at index 0 of both
// arrays.
const LevelLibrary::Entry& LevelLibrary::entry(int32_t number) const {
  Entry& e = levels_[static_cast<std::size_t>(number - 1)];
  std::atomic<std::uint8_t>& state = state_[static_cast<std::size_t>(number - 1)];
  std::uint8_t seen = kUnread;
  // Just one thread can win this exchange. For the others it puts the actual state in `seen`, so
  // the loop below is skipped when the entry is already read.
  if (state.compare_exchange_strong(seen, kReading, std::memory_order_acquire)) {
    read_entry(number, e);
    // The release makes the finished entry visible to any thread that loads kRead with acquire.
    // After that the entry is no longer written, so it is read without a lock.
    state.store(kRead, std::memory_order_release);
    state.notify_all();
    return e;
  }
  while (seen != kRead) {
    state.wait(seen, std::memory_order_acquire);
    seen = state.load(std::memory_order_acquire);
  }
  return e;
}

// Writes the entry without a lock, so only the thread that moved its state to kReading may call
// this.
void LevelLibrary::read_entry(int32_t n, Entry& entry) const {
  if (!present_[static_cast<std::size_t>(n)]) {
    entry.error = file_name(n) + " is missing";
    return;
  }
  // Bound to this library's own root, so a change of the main loader's folder cannot mix two sets
  // of levels.
  const AssetLoader assets(root_);
  std::optional<Json> json = assets.load_json("Level/Level" + std::to_string(n), kMaxLevelFileBytes);
  if (!json) {
    entry.error = file_name(n) + ": cannot be read";
    return;
  }
  entry.level = parse_level_asset(*json, file_name(n), &entry.error);
  // The checker's rules: a level it would refuse is not built in play. One the board cannot
  // even hold counts for nothing (it does not size the pools); the rest are kept for the level
  // test tools, which exist to look at such data on the board.
  if (!entry.level) return;
  std::vector<std::string> faults = level_content_faults(*entry.level, file_name(n));
  if (faults.empty()) return;
  // The first fault stands for all: three faults give its text and "and 2 more faults".
  entry.error = faults.front();
  if (faults.size() > 1) entry.error += " (and " + std::to_string(faults.size() - 1) + " more faults; see levels check)";
  entry.sound = false;
  const bool over = std::any_of(entry.level->column.begin(), entry.level->column.end(), [](const ColumnAsset& c) {
    return c.balls.size() > static_cast<std::size_t>(kTubeCapacity);
  });
  // The error text stays behind, so find can still say why the level is absent.
  if (over) entry.level.reset();
}

const LevelAsset* LevelLibrary::find(int32_t number, int32_t maxball, bool faulty_too) const {
  // Checked first because entry indexes its arrays without a test.
  if (number < 1 || number > count()) {
    log_error("level {} not built: {} is missing in {}", number, file_name(number), (root_ / "Level").string());
    return nullptr;
  }
  const Entry& entry = this->entry(number);
  if (!entry.level) {
    log_error("level {} not built: {}", number, entry.error);
    return nullptr;
  }
  if (!entry.sound) {
    if (!faulty_too) {
      log_error("level {} not built: {}", number, entry.error);
      return nullptr;
    }
    log_warning("level {} built for the level test tools although {}", number, entry.error);
  }
  // The load checked the default capacity; a board set up with another one checks again.
  if (maxball != kTubeCapacity) {
    std::vector<std::string> faults = level_content_faults(*entry.level, file_name(number), maxball);
    if (!faults.empty()) {
      log_error("level {} not built: {}", number, faults.front());
      return nullptr;
    }
  }
  // Points into the library's table, so it is valid only as long as the library lives.
  return &*entry.level;
}

}  // namespace gt
