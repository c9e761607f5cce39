#pragma once
// The game's own command-line options, its description and its help text (keys, driver
// commands); the engine parses them with its own options.

#include <optional>
#include <string>

#include "platform/app/app_options.h"
#include "rules/daily_deal.h"

namespace gt {

struct GameOptions {
  std::optional<int> level;  // written to the store before start
  bool autoplay = false;
  bool dev = false;          // the level test tools on the game screen
  std::string write_icon;    // write the app icon (PNG) here and exit
  int icon_size = 256;       // its side in pixels (phones ask for 192 and 512)
  std::optional<CalendarDate> date;  // the day taken for today (else the local date)
};

/// A start at `level`, as `--level N` asks for it.
GameOptions at_level(int level);

/// The game's part of the command line; each option writes its field of `out`.
GameCommandLine game_command_line(GameOptions& out);

/// Whether the game screen shows the level test tools: with --dev, and always for the
/// headless driver.
bool dev_tools_wanted(const GameOptions& game);

}  // namespace gt
