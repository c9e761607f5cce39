// Glass Tubes: the game's entry point. Builds the scene list and hands over to the app.

#include "platform/app/app.h"
#include "platform/app/app_options.h"
#include "platform/app/window/screenshot.h"
#include "autoplay/auto_player.h"
#include "look/game_icons.h"
#include "scenes/game_options.h"
#include "scenes/game_setup.h"

int main(int argc, char** argv) {
  gt::AppOptions options;
  gt::GameOptions game;
  if (auto exit_code = gt::parse_app_options(argc, argv, options, gt::game_command_line(game))) return *exit_code;
#ifdef GT_SOURCE_ASSETS
  options.source_assets_dir = GT_SOURCE_ASSETS;
#endif
  // The installed icon is the game's own drawing, made by the build.
  if (!game.write_icon.empty())
    return gt::save_png(game.write_icon, gt::draw_icon("appicon", game.icon_size)) ? 0 : 1;
  gt::GameSetup setup = gt::make_game_setup(game);
  if (game.autoplay) gt::enable_autoplay(setup);
  return gt::run_game(options, setup);
}
