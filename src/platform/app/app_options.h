#pragma once
// The command line: the engine's options, and the ones the game adds to them.

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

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
  std::string scene;             // start scene instead of the first of the build list
  std::optional<unsigned> seed;
  std::string screenshot;        // window build: write the last frame here and exit
  int frames = 0;                // with --screenshot: frames to run
  bool window_given = false;     // --window was on the command line (else the stored size)
  std::optional<glm::ivec2> window_position;  // the window's stored place on the desktop
  /// Most frames one driver command (`frames`, `wait`) may run; not on the command line.
  int max_command_frames = 10'000'000;
};

/// The game's part of the command line: its description and the text after the options in
/// the help, and its own options, listed after the engine's. Each option writes the field it
/// is given when it is on the command line.
class GameCommandLine {
 public:
  /// The help's first line.
  std::string description;
  /// The help's last part (keys, commands).
  std::string footer;

  /// A switch.
  void flag(std::string name, bool& out, std::string help);
  /// A text, taken as it is.
  void text(std::string name, std::string& out, std::string help);
  /// A decimal number in min..max, plain digits only; anything else refuses to start.
  void decimal(std::string name, std::optional<int>& out, int min, int max, std::string help);
  /// A number in min..max, read as the option library reads numbers.
  void number(std::string name, int& out, int min, int max, std::string help);
  /// Any other value: `take` reads the text and returns what was expected when it refuses it
  /// (the program then ends: `NAME: <what was expected>, got "TEXT"`), or an empty string.
  void value(std::string name, std::string help, std::function<std::string(const std::string& text)> take);

  struct Number {
    int* out;
    int min, max;
  };
  using Target = std::variant<bool*, std::string*, Number, std::function<std::string(const std::string&)>>;
  struct Option {
    std::string name, help;
    Target target;
  };
  const std::vector<Option>& options() const { return options_; }

 private:
  std::vector<Option> options_;
};

/// Parses argv: the engine's options, then the game's. Returns the exit code to end with when
/// the program should not run (help, bad arguments); otherwise nothing.
std::optional<int> parse_app_options(int argc, char** argv, AppOptions& out, const GameCommandLine& game = {});

}  // namespace gt
