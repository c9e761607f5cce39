#pragma once
// The intro scene's controller: the mother waves, her speech bubble opens and "How to be a
// dutiful kid?" is spelled out while the world stands still (time scale 0); then the game
// scene opens, about 14.75 s after the intro began. A tap anywhere skips to the game.

#include "platform/core/single_instance.h"
#include "platform/routine/routine.h"

namespace gt {

class Animator;
class Label;

class IntroControll : public SingleInstance<IntroControll> {
 public:
  static constexpr const char* kSpeech = "How to be a dutiful kid?";
  static constexpr const char* kGameScene = "GamePlay";
  static constexpr const char* kTalkTween = "talkintro";
  static constexpr const char* kWaveTrigger = "vaytay";
  static constexpr const char* kIdleTrigger = "Idle";
  static constexpr float kRevealSeconds = 3.f;

  Node* Mom = nullptr;
  Animator* momAnimator = nullptr;  // the first animator among Mom and its children
  Node* Camera = nullptr;
  Transform* Baby = nullptr;
  Label* talktext = nullptr;

  /// Starts the intro routine (it also starts by itself with the scene).
  void Talking();
  /// Opens the game at once, with the time scale back at 1.
  void Skip();

 protected:
  void on_instance_create() override;
  void on_start() override;
  void on_frame() override;

 private:
  Routine talking();
  void open_game();
  bool opening_ = false;
};

}  // namespace gt
