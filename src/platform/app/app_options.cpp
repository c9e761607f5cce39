#include "platform/app/app_options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string_view>

namespace gt {
namespace {

// Plain decimal digits only: no sign, blanks, hex or octal prefixes, which the library's own
// number parsing would take.
bool parse_decimal(std::string_view text, unsigned long long max, unsigned long long& out) {
  if (text.empty() || text.size() > 20) return false;
  unsigned long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const unsigned digit = static_cast<unsigned>(c - '0');
    if (v > (max - digit) / 10) return false;
    v = v * 10 + digit;
  }
  out = v;
  return true;
}

// "WxH" with both sides in 1..16384, decimal.
bool parse_size(const std::string& text, glm::ivec2& out) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  unsigned long long w = 0, h = 0;
  if (!parse_decimal(std::string_view(text).substr(0, x), 16384, w) ||
      !parse_decimal(std::string_view(text).substr(x + 1), 16384, h) || w < 1 || h < 1)
    return false;
  out = {static_cast<int>(w), static_cast<int>(h)};
  return true;
}

// A decimal option in min..max; prints the refusal and gives false.
bool decimal_option(const char* name, const std::string& text, unsigned long long min,
                    unsigned long long max, unsigned long long& out) {
  if (parse_decimal(text, max, out) && out >= min) return true;
  std::fprintf(stderr, "%s: expected a decimal number from %llu to %llu, got \"%s\"\n", name, min,
               max, text.c_str());
  return false;
}

constexpr const char* kHelpFooter = R"(Keys in the window:
  1-9, 0        tap the 1st to 10th tube (row 1 left to right, then row 2)
  Q W E R T Y U I O P   tap the 11th to 20th tube
  Backspace, Ctrl+Z     undo
  R, Shift+R    restart the level (on a board of 14 tubes or more R is the 14th tube,
                and Shift+R restarts)
  Escape        close the open panel, or open the settings
  F11           fullscreen on and off
  Mouse wheel, drag     scroll the shop and the level map
The window keeps its size and place between runs (kept with the progress); --window
sets the size and leaves the place to the desktop.

Headless driver commands (one per line; --script FILE or standard input):
  frames N | wait S           advance N frames / S seconds (1/60 s steps)
  scene NAME                  load a scene (GamePlay skips loading and intro)
  tap X Y | tap-tube ID       tap a screen pixel / the centre of a shown tube
  press NAME                  click the shown button called NAME
  toggle NAME on|off          set the shown toggle called NAME
  type NAME TEXT              set the text of the shown input field called NAME
  key NAME                    press an SDL key by name (key 1, key Escape, key Ctrl+Z)
  ads interstitial|rewarded ready|none, ads close, ads finish [skipped]
  prefs int|float|text KEY VALUE   write the preference store
  state                       print the state as one JSON line
  quit                        end

Progress is kept in the per-user data folder unless --data-dir says otherwise.)";

}  // namespace

std::optional<int> parse_app_options(int argc, char** argv, AppOptions& out) {
  CLI::App cli{"Glass Tubes: sort the coloured balls so each tube holds one colour."};
  std::string screen, window, level, seed, frames;
  cli.add_flag("--headless", out.headless, "Run without a window, driven by commands");
  auto* script_opt = cli.add_option("--script", out.script, "Driver commands to run (default: standard input)");
  cli.add_option("--screen", screen, "Headless screen size WxH in pixels (default 1080x1920)");
  cli.add_option("--window", window,
                 "Window size WxH; without it the window opens at the size and place it had when last "
                 "closed (540x960 on the first run)");
  cli.add_flag("--fullscreen", out.fullscreen, "Start in fullscreen");
  cli.add_option("--assets", out.assets_dir, "Folder of the game's assets");
  auto* data_opt = cli.add_option("--data-dir", out.data_dir, "Folder of the saved progress");
  auto* level_opt = cli.add_option("--level", level, "Store this level number before start (1 to 1000000)");
  cli.add_option("--scene", out.scene, "Start at this scene of the build list");
  auto* seed_opt = cli.add_option("--seed", seed, "Seed of the random numbers");
  cli.add_option("--screenshot", out.screenshot, "Write the last frame to this PNG and exit");
  auto* frames_opt = cli.add_option("--frames", frames, "Frames to run before the screenshot (1 to 1000000)");
  cli.add_flag("--autoplay", out.autoplay, "The game plays itself");
  cli.add_flag("--dev", out.dev, "Show the level test tools (always shown headless)");
  cli.add_option("--write-icon", out.write_icon, "Write the game's icon (256x256 PNG) to this file and exit");
  cli.add_option("--icon-size", out.icon_size, "Side of the icon that --write-icon writes, in pixels")
      ->check(CLI::Range(16, 1024));
  cli.footer(kHelpFooter);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  if (!screen.empty() && !parse_size(screen, out.screen)) {
    std::fprintf(stderr, "--screen: expected WxH, got \"%s\"\n", screen.c_str());
    return 2;
  }
  if (!window.empty() && !parse_size(window, out.window)) {
    std::fprintf(stderr, "--window: expected WxH, got \"%s\"\n", window.c_str());
    return 2;
  }
  out.window_given = !window.empty();
  if (data_opt->count() > 0 && out.data_dir.empty()) {
    // An empty path would quietly mean the per-user folder.
    std::fprintf(stderr, "--data-dir: expected a folder, got an empty path\n");
    return 2;
  }
  if (script_opt->count() > 0 && out.script.empty()) {
    // An empty path would quietly mean standard input.
    std::fprintf(stderr, "--script: expected a file, got an empty path\n");
    return 2;
  }
  unsigned long long number = 0;
  if (level_opt->count() > 0) {
    if (!decimal_option("--level", level, 1, 1000000, number)) return 2;
    out.level = static_cast<int>(number);
  }
  if (seed_opt->count() > 0) {
    if (!decimal_option("--seed", seed, 0, 0xffffffffull, number)) return 2;
    out.seed = static_cast<unsigned>(number);
  }
  if (frames_opt->count() > 0) {
    if (!decimal_option("--frames", frames, 1, 1000000, number)) return 2;
    out.frames = static_cast<int>(number);
  }
  if (!out.screenshot.empty() && out.frames == 0) out.frames = 60;
  return std::nullopt;
}

}  // namespace gt
