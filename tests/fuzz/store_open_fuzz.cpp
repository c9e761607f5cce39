// Fuzz target: the bytes of the preference store file as the game finds it at start-up. The
// store must open (on disk, read-only or in memory), answer reads and writes, and never lose
// the bytes: a file it moves aside holds exactly what was there.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/log/log.h"
#include "platform/prefs/preferences.h"

namespace {
namespace fs = std::filesystem;

// The folder the store is opened in, removed at exit.
struct Scratch {
  fs::path path = fs::temp_directory_path() / ("gt-fuzz-store-" + std::to_string(::getpid()));
  Scratch() {
    fs::create_directories(path);
    gt::Log::init({.level = gt::LogLevel::Critical, .console = false, .capture = false});
  }
  ~Scratch() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

const fs::path& scratch() {
  static Scratch dir;
  return dir.path;
}

std::string read_all(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = scratch();
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(dir / gt::Preferences::kFileName, std::ios::binary) << bytes;

  {
    std::unique_ptr<gt::Preferences> prefs = gt::Preferences::open(dir);
    (void)prefs->all();
    (void)prefs->get_int("jsud", 0);
    (void)prefs->get_float("jdkr", 0.f);
    (void)prefs->get_text("udjdk");
    (void)prefs->describe("jsud");
    prefs->set_int("jsud", 7);
    prefs->set_text("udjdk", "Glass");
    if (prefs->get_int("jsud", 0) != 7 && !prefs->is_read_only()) std::abort();
  }
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("prefs.sqlite.corrupt-") && !name.ends_with("-wal") &&
        !name.ends_with("-shm") && read_all(entry.path()) != bytes)
      std::abort();  // moved aside must mean kept as it was
  }
  return 0;
}
