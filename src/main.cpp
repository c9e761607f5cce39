// Glass Tubes: the game's entry point. Builds the scene list and hands over to the app.

#include "platform/app/app.h"
#include "platform/app/app_options.h"
#include "platform/app/window/screenshot.h"
#include "platform/ui/draw/sprite_atlas.h"
#include "autoplay/auto_player.h"
#include "rules/daily_deal.h"
#include "scenes/game_setup.h"

#include <cstdio>

int main(int argc, char** argv) {
  gt::AppOptions options;
  if (auto exit_code = gt::parse_app_options(argc, argv, options)) return *exit_code;
  if (!options.date.empty() && !gt::parse_date(options.date)) {
    std::fprintf(stderr, "--date: expected a day as YYYY-MM-DD, got \"%s\"\n", options.date.c_str());
    return 2;
  }
#ifdef GT_SOURCE_ASSETS
  options.source_assets_dir = GT_SOURCE_ASSETS;
#endif
  // The installed icon is the game's own drawing, made by the build.
  if (!options.write_icon.empty())
    return gt::save_png(options.write_icon, gt::SpriteAtlas::draw("appicon", options.icon_size)) ? 0 : 1;
  gt::GameSetup setup = gt::make_game_setup();
  if (options.autoplay) gt::enable_autoplay(setup);
  return gt::run_game(options, setup);
}
