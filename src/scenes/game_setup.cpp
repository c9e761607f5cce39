#include "scenes/game_setup.h"

#include "levels/datacontroll.h"
#include "look/theme_picture.h"
#include "platform/prefs/preferences.h"
#include "scenes/game_driver.h"
#include "scenes/gameplay_scene.h"
#include "scenes/intro_scene.h"
#include "scenes/loading_scene.h"

namespace gt {

GameSetup make_game_setup() {
  GameSetup setup;
  setup.register_scenes = [](SceneManager& scenes) {
    // Every start runs the loading scene, which opens build position 1: the intro, which
    // opens the game.
    scenes.add_to_build(kLoadingScene, build_loading_scene);
    scenes.add_to_build(kIntroScene, build_intro_scene);
    scenes.add_to_build(kGamePlayScene, build_gameplay_scene);
  };
  setup.register_driver = register_game_driver;
  setup.sprites = theme_pictures;
  setup.before_start = [](const AppOptions& options) {
    if (options.level) Preferences::main().set_int(Datacontroll::kLevelKey, *options.level);
  };
  return setup;
}

int run_game(const AppOptions& options, const GameSetup& setup) {
  App app(options, setup);
  return options.headless ? app.run_headless() : app.run_window();
}

}  // namespace gt
