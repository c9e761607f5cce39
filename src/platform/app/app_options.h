#pragma once
// The command line of the game.

#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace gt {

struct AppOptions {
  bool headless = false;
  std::string script;            // driver script; empty = standard input
  glm::ivec2 screen{1080, 1920};  // headless screen in pixels
  glm::ivec2 window{540, 960};    // window size in the desktop build
  bool fullscreen = false;
  std::string data_dir;          // empty = the per-user data folder
  std::string assets_dir;        // empty = found next to the program or the source tree
  std::string source_assets_dir; // the source tree's assets, searched after the program's folder
  std::optional<int> level;      // written to the store before start
  std::string scene;             // start scene instead of the first of the build list
  std::optional<unsigned> seed;
  std::string screenshot;        // window build: write the last frame here and exit
  int frames = 0;                // with --screenshot: frames to run
  bool autoplay = false;
  bool window_given = false;     // --window was on the command line (else the stored size)
  std::optional<glm::ivec2> window_position;  // the window's stored place on the desktop
  std::string write_icon;        // write the app icon (256x256 PNG) here and exit
  int icon_size = 256;           // its side in pixels (phones ask for 192 and 512)
  bool dev = false;              // the level test tools on the game screen
  std::string date;              // the calendar date the game takes for today (YYYY-MM-DD)
  /// Most frames one driver command (`frames`, `wait`) may run; not on the command line.
  int max_command_frames = 10'000'000;
};

/// Parses argv. Returns the exit code to end with when the program should not run
/// (help, bad arguments); otherwise nothing.
std::optional<int> parse_app_options(int argc, char** argv, AppOptions& out);

}  // namespace gt
