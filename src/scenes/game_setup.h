#pragma once
// What the game hands the app: its scenes, its driver commands and fields, its start-up.

#include "platform/app/app.h"
#include "scenes/game_options.h"

namespace gt {

/// The game as `options` (its own command-line options) ask for it.
GameSetup make_game_setup(const GameOptions& options = {});
/// Runs the game headless or in a window, as the options say. Returns the exit code.
int run_game(const AppOptions& options, const GameSetup& setup);

}  // namespace gt
