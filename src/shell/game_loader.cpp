/*
 * Fills a progress bar while the next scene loads in the background. One routine, started with the
 * scene, waits briefly, begins the load with activation held back, then checks it once a frame
 * until it is done.
 */
#include "shell/game_loader.h"

#include "platform/core/scene_manager.h"
#include "platform/log/log.h"
#include "platform/ui/image.h"

namespace gt {

void GameLoader::on_start() { LoadLevel(); }

void GameLoader::LoadLevel() { start_routine(load_asynchronously(kNextScene)); }

Routine GameLoader::load_asynchronously(int scene_index) {
  if (loadingImg) loadingImg->set_fill_amount(0.f);
  co_await wait_seconds(kFirstWait);
  SceneManager* scenes = SceneManager::main();
  std::shared_ptr<SceneLoad> load = scenes ? scenes->load_async(scene_index) : nullptr;
  // A missing scene manager ends here too, with the bar left empty.
  if (!load) {
    log_error("loading: no scene at build position {}", scene_index);
    co_return;
  }
  load->set_allow_activation(false);
  while (!load->is_done()) {
    if (loadingImg) loadingImg->set_fill_amount(load->progress());
    // A held-back load stops at exactly 0.9: that is the moment to let it in.
    if (load->progress() == 0.9f) {
      if (loadingImg) loadingImg->set_fill_amount(1.f);
      load->set_allow_activation(true);
    }
    co_await next_frame();
  }
}

}  // namespace gt
