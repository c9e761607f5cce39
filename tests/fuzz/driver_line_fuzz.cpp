// Fuzz target: driver input (any bytes, split into lines) run by the real headless game on its
// GamePlay scene, followed by a state. Every line must end in its effect or one error line,
// and the state must always print as JSON. The game is started once and goes on from input to
// input (building the scene again for each would cost most of the time), and one command may
// run at most half a second of frames. The replay starts from the same state every time, so it
// is deterministic.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "platform/app/app.h"
#include "platform/app/headless_driver.h"
#include "platform/log/log.h"
#include "scenes/game_setup.h"

namespace {

// The game's data folder for this process, removed at exit (after the app, made later).
struct DataFolder {
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("gt-fuzz-driver-" + std::to_string(::getpid()));
  ~DataFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

gt::App& game() {
  static DataFolder data;
  // Started, and stepped once, inside the initialiser: every static of the engine that the
  // game touches then exists before this one, so it is destroyed after the app at exit.
  static std::unique_ptr<gt::App> app = [] {
    gt::AppOptions options;
    options.headless = true;
    options.data_dir = data.path.string();
    options.assets_dir = GT_ASSETS_DIR;
    options.scene = "GamePlay";
    options.seed = 1;
    options.max_command_frames = 30;
    auto made = std::make_unique<gt::App>(options, gt::make_game_setup());
    gt::Log::init({.level = gt::LogLevel::Info, .console = false, .capture = true});
    if (!made->start()) std::abort();
    made->step(gt::App::kFixedStep);
    return made;
  }();
  return *app;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gt::App& app = game();

  std::ostringstream out;
  gt::HeadlessDriver driver(out);
  app.attach_driver(driver);
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  driver.run(in);
  const std::string state = driver.state_text();
  if (state.empty() || state.front() != '{') std::abort();
  gt::Log::capture().take();
  return 0;
}
