/*
 * Describes the game's own command-line options and help text for the engine's parser. Building
 * the description reads no arguments: each option is tied to a field of the caller's GameOptions,
 * so that object must still exist when the parsing runs.
 */
#include "scenes/game_options.h"

#include "platform/app/app.h"

namespace gt {
namespace {

// A raw string, so the line breaks and column spacing here are what the help prints. The lists are
// kept by hand: a new key or driver command needs its line added.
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

GameCommandLine game_command_line(GameOptions& out) {
  GameCommandLine cli;
  cli.description = "Glass Tubes: sort the coloured balls so each tube holds one colour.";
  cli.footer = kHelpFooter;
  // One line per option, listed in the help in this order after the engine's.
  cli.decimal("--level", out.level, 1, 1000000, "Store this level number before start (1 to 1000000)");
  cli.flag("--autoplay", out.autoplay, "The game plays itself");
  cli.flag("--dev", out.dev, "Show the level test tools (always shown headless)");
  cli.text("--write-icon", out.write_icon, "Write the game's icon (256x256 PNG) to this file and exit");
  cli.number("--icon-size", out.icon_size, 16, 1024, "Side of the icon that --write-icon writes, in pixels");
  // The reader returns an empty text to accept the value and a message to refuse it. The result is
  // stored before it is tested, so an unreadable day also clears a date given earlier.
  cli.value("--date", "Take this day (YYYY-MM-DD) for today: the daily puzzle's date",
            [&out](const std::string& text) -> std::string {
              out.date = parse_date(text);
              return out.date ? "" : "expected a day as YYYY-MM-DD";
            });
  return cli;
}

// The other fields keep their defaults, and the 1 to 1000000 range of --level is not applied here.
GameOptions at_level(int level) {
  GameOptions options;
  options.level = level;
  return options;
}

// With no app yet, only the --dev flag counts, so a headless run gets its tools only if this is
// asked once the app exists.
bool dev_tools_wanted(const GameOptions& game) {
  const App* app = App::main();
  return game.dev || (app && app->options().headless);
}

}  // namespace gt
