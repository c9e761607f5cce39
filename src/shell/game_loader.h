#pragma once
// The loading scene's controller: loads the scene at build position 1 in the background behind
// the progress bar, and lets it in once the load holds at 0.9.

#include "platform/core/behaviour.h"
#include "platform/routine/routine.h"

namespace gt {

class Image;

class GameLoader : public Behaviour {
 public:
  static constexpr int kNextScene = 1;  // the build position the loading scene opens
  static constexpr float kFirstWait = 0.1f;

  Image* loadingImg = nullptr;  // the bar; its fill amount shows the progress

  /// Starts the loading routine (it also starts by itself with the scene).
  void LoadLevel();

 protected:
  void on_start() override;

 private:
  Routine load_asynchronously(int scene_index);
};

}  // namespace gt
