// Glass Tubes: the game's entry point. Builds the scene list and hands over to the app.

#include "platform/app/app.h"
#include "platform/app/app_options.h"
#include "scenes/game_setup.h"

int main(int argc, char** argv) {
  gt::AppOptions options;
  if (auto exit_code = gt::parse_app_options(argc, argv, options)) return *exit_code;
  return gt::run_game(options);
}
