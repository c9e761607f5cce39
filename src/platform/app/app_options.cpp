#include "platform/app/app_options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace gt {
namespace {

// "WxH" with both sides in 1..16384.
bool parse_size(const std::string& text, glm::ivec2& out) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3) return false;
  if ((x != 'x' && x != 'X') || w < 1 || h < 1 || w > 16384 || h > 16384) return false;
  out = {w, h};
  return true;
}

constexpr const char* kHelpFooter = R"(Keys in the window:
  1-9, 0        tap the 1st to 10th tube (row 1 left to right, then row 2)
  Q W E R T Y U I O P   tap the 11th to 20th tube
  Backspace, Ctrl+Z     undo
  R, Shift+R    restart the level (on a board of 14 tubes or more R is the 14th tube,
                and Shift+R restarts)
  Escape        close the open panel, or open the settings
  F11           fullscreen on and off
  Mouse wheel, drag     scroll the shop
The window keeps its size and place between runs.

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
  std::string screen, window;
  int level = 0;
  unsigned seed = 0;
  cli.add_flag("--headless", out.headless, "Run without a window, driven by commands");
  cli.add_option("--script", out.script, "Driver commands to run (default: standard input)");
  cli.add_option("--screen", screen, "Headless screen size WxH in pixels (default 1080x1920)");
  cli.add_option("--window", window, "Window size WxH (default 540x960)");
  cli.add_flag("--fullscreen", out.fullscreen, "Start in fullscreen");
  cli.add_option("--data-dir", out.data_dir, "Folder of the saved progress");
  cli.add_option("--assets", out.assets_dir, "Folder of the game's assets");
  auto* level_opt = cli.add_option("--level", level, "Store this level number before start")
                        ->check(CLI::Range(1, 1000000));
  cli.add_option("--scene", out.scene, "Start at this scene of the build list");
  auto* seed_opt = cli.add_option("--seed", seed, "Seed of the random numbers");
  cli.add_option("--screenshot", out.screenshot, "Write the last frame to this PNG and exit");
  cli.add_option("--frames", out.frames, "Frames to run before the screenshot")
      ->check(CLI::Range(1, 1000000));
  cli.add_flag("--autoplay", out.autoplay, "The game plays itself");
  cli.add_flag("--dev", out.dev, "Show the level test tools (always shown headless)");
  cli.add_option("--write-icon", out.write_icon, "Write the game's icon (256x256 PNG) to this file and exit");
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
  if (level_opt->count() > 0) out.level = level;
  if (seed_opt->count() > 0) out.seed = seed;
  if (!out.screenshot.empty() && out.frames == 0) out.frames = 60;
  return std::nullopt;
}

}  // namespace gt
