#include "scenes/game_setup.h"

#include <memory>

#include "levels/daily.h"
#include "levels/datacontroll.h"
#include "levels/level_library.h"
#include "platform/app/app.h"
#include "platform/audio/cue_bank.h"
#include "sound/audio.h"
#include "look/game_icons.h"
#include "look/theme_picture.h"
#include "platform/prefs/preferences.h"
#include "scenes/game_driver.h"
#include "scenes/gameplay_scene.h"
#include "scenes/intro_scene.h"
#include "scenes/loading_scene.h"

namespace gt {

GameSetup make_game_setup(const GameOptions& options) {
  GameSetup setup;
  setup.register_scenes = [options](SceneManager& scenes) {
    // Every start runs the loading scene, which opens build position 1: the intro, which
    // opens the game.
    scenes.add_to_build(kLoadingScene, build_loading_scene);
    scenes.add_to_build(kIntroScene, build_intro_scene);
    scenes.add_to_build(kGamePlayScene, [options](Scene& scene) { build_gameplay_scene(scene, options); });
    // What the loading bar shows: the game's levels being read (and its sounds made) on
    // workers, so the game scene later starts without waiting for them. The driver's
    // stepped frames wait for the reading, so every run sees the same climb.
    const App* app = App::main();
    scenes.set_preparation(
        scenes.index_of(kIntroScene),
        [] {
          CueBank::main().prepare(Audio::kCueNames);
          return LevelLibrary::main().read_share();
        },
        app && app->options().headless);
  };
  setup.register_driver = register_game_driver;
  setup.icons = game_icons;
  setup.sprites = theme_pictures;
  setup.before_start = [level = options.level, date = options.date](const AppOptions&) {
    if (level) Preferences::main().set_int(Datacontroll::kLevelKey, *level);
    set_today(date);
  };
  return setup;
}

int run_game(const AppOptions& options, const GameSetup& setup) {
  // On the heap: in the browser the game goes on after this call's stack is gone.
  auto app = std::make_unique<App>(options, setup);
  return options.headless ? app->run_headless() : app->run_window();
}

}  // namespace gt
