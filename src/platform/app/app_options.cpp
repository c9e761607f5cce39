/*
 * Turns the command line into AppOptions and the game's own fields. A game registers its options
 * on a GameCommandLine, which remembers where each value goes; parse_app_options then gives engine
 * and game options to one CLI11 parser. Sizes, the seed, the frame count and value options stay
 * plain text during the parse and are checked afterwards. An empty result means go on, any exit
 * code means end the program.
 */
#include "platform/app/app_options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <string_view>

namespace gt {
namespace {

// Plain decimal digits only: no sign, blanks, hex or octal prefixes, which the library's own
// number parsing would take.
bool parse_decimal(std::string_view text, unsigned long long max, unsigned long long& out) {
  // An unsigned 64-bit value has at most 20 digits; leading zeros count towards that length too.
  if (text.empty() || text.size() > 20) return false;
  unsigned long long v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const unsigned digit = static_cast<unsigned>(c - '0');
    // The test comes before the multiplication. With max 16384 and v at 1638, a next digit 4
    // passes, as (16384 - 4) / 10 is 1638, while 5 gives 1637 and is refused.
    if (v > (max - digit) / 10) return false;
    v = v * 10 + digit;
  }
  out = v;
  return true;
}

// "WxH" with both sides in 1..16384, decimal.
bool parse_size(const std::string& text, glm::ivec2& out) {
  // Only the first x splits the text, so "10x20x30" fails on its second part, "20x30", and "10x"
  // on an empty one.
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

}  // namespace

void GameCommandLine::flag(std::string name, bool& out, std::string help) {
  // The address of out is kept, not its value: the field has to outlive the parse, which writes
  // through it.
  options_.push_back({std::move(name), std::move(help), &out});
}

void GameCommandLine::text(std::string name, std::string& out, std::string help) {
  options_.push_back({std::move(name), std::move(help), &out});
}

void GameCommandLine::number(std::string name, int& out, int min, int max, std::string help) {
  options_.push_back({std::move(name), std::move(help), Number{&out, min, max}});
}

void GameCommandLine::value(std::string name, std::string help,
                            std::function<std::string(const std::string& text)> take) {
  options_.push_back({std::move(name), std::move(help), std::move(take)});
}

void GameCommandLine::decimal(std::string name, std::optional<int>& out, int min, int max, std::string help) {
  // The lambda outlives this call, so it holds copies of min and max but a reference to out, which
  // must still exist when parse_app_options runs it.
  value(std::move(name), std::move(help), [&out, min, max](const std::string& text) -> std::string {
    unsigned long long number = 0;
    if (parse_decimal(text, static_cast<unsigned long long>(max), number) &&
        number >= static_cast<unsigned long long>(min)) {
      out = static_cast<int>(number);
      return {};
    }
    return "expected a decimal number from " + std::to_string(min) + " to " + std::to_string(max);
  });
}

std::optional<int> parse_app_options(int argc, char** argv, AppOptions& out, const GameCommandLine& game) {
  CLI::App cli{game.description};
  std::string screen, window, seed, frames;
  cli.add_flag("--headless", out.headless, "Run without a window, driven by commands");
  auto* script_opt = cli.add_option("--script", out.script, "Driver commands to run (default: standard input)");
  cli.add_option("--screen", screen, "Headless screen size WxH in pixels (default 1080x1920)");
  cli.add_option("--window", window,
                 "Window size WxH; without it the window opens at the size and place it had when last "
                 "closed (540x960 on the first run)");
  cli.add_flag("--fullscreen", out.fullscreen, "Start in fullscreen");
  cli.add_option("--assets", out.assets_dir, "Folder of the game's assets");
  auto* data_opt = cli.add_option("--data-dir", out.data_dir, "Folder of the saved progress");
  cli.add_option("--scene", out.scene, "Start at this scene of the build list");
  auto* seed_opt = cli.add_option("--seed", seed, "Seed of the random numbers");
  cli.add_option("--screenshot", out.screenshot, "Write the last frame to this PNG and exit");
  auto* frames_opt = cli.add_option("--frames", frames, "Frames to run before the screenshot (1 to 1000000)");
  // The game's options: their texts, read once the whole line is parsed.
  std::vector<std::string> texts(game.options().size());
  // An entry stays null for switches, texts and plain numbers, which the library writes itself.
  // Both vectors get their full size first, since the parser keeps references into texts.
  std::vector<CLI::Option*> given(game.options().size());
  for (std::size_t i = 0; i < game.options().size(); ++i) {
    const GameCommandLine::Option& o = game.options()[i];
    if (bool* const* flag = std::get_if<bool*>(&o.target)) {
      cli.add_flag(o.name, **flag, o.help);
    } else if (std::string* const* text = std::get_if<std::string*>(&o.target)) {
      cli.add_option(o.name, **text, o.help);
    } else if (const auto* number = std::get_if<GameCommandLine::Number>(&o.target)) {
      cli.add_option(o.name, *number->out, o.help)->check(CLI::Range(number->min, number->max));
    } else {
      given[i] = cli.add_option(o.name, texts[i], o.help);
    }
  }
  cli.footer(game.footer);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help arrives here as an exception too. exit prints the text and gives 0 for help, and an
    // optional holding 0 still tells the caller to end.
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
  // The size alone cannot tell: --window 540x960 equals the default of AppOptions.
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
  // Counting uses keeps --seed 0 apart from no seed at all, which leaves out.seed untouched.
  if (seed_opt->count() > 0) {
    if (!decimal_option("--seed", seed, 0, 0xffffffffull, number)) return 2;
    out.seed = static_cast<unsigned>(number);
  }
  if (frames_opt->count() > 0) {
    if (!decimal_option("--frames", frames, 1, 1000000, number)) return 2;
    out.frames = static_cast<int>(number);
  }
  // --frames accepts nothing below 1, so a 0 here means it was not given; 60 frames are one second
  // at App::kFixedStep.
  if (!out.screenshot.empty() && out.frames == 0) out.frames = 60;
  for (std::size_t i = 0; i < game.options().size(); ++i) {
    // Lets through only value options that were used, so the std::get below finds a function in
    // the target.
    if (!given[i] || given[i]->count() == 0) continue;
    const auto& take = std::get<std::function<std::string(const std::string&)>>(game.options()[i].target);
    // Callbacks run in registration order, whatever the order on the command line. When one
    // refuses, those before it have already taken their values.
    if (const std::string refused = take(texts[i]); !refused.empty()) {
      std::fprintf(stderr, "%s: %s, got \"%s\"\n", game.options()[i].name.c_str(), refused.c_str(), texts[i].c_str());
      return 2;
    }
  }
  return std::nullopt;
}

}  // namespace gt
