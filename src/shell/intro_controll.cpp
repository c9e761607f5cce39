/*
 * Plays a timed row of animator triggers and tweens, then opens the game scene; a press opens it
 * early. Both ways end in the same function, whose flag stops a second load. The time scale is
 * shared: the routine sets it to 0, and the end of the text reveal or a skip sets it back to 1.
 */
#include "shell/intro_controll.h"

#include "platform/core/animator.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/tween/tweens.h"
#include "platform/ui/label.h"

namespace gt {

void IntroControll::on_instance_create() {
  if (Mom) momAnimator = Mom->find_in_children<Animator>();
}

void IntroControll::on_start() { Talking(); }

void IntroControll::on_frame() {
  if (Input::main().pointer().pressed_this_frame) Skip();
}

void IntroControll::Talking() { start_routine(talking()); }

Routine IntroControll::talking() {
  co_await wait_seconds(5.f);
  if (momAnimator) momAnimator->set_trigger(kWaveTrigger);
  co_await wait_seconds(1.75f);
  Tweens::restart_by_id(kTalkTween);
  if (momAnimator) momAnimator->set_trigger(kIdleTrigger);
  co_await wait_seconds(1.f);
  Time::set_time_scale(0.f);
  if (talktext) {
    Label* label = talktext;
    // Bound to the label: a skip that leaves the scene mid-reveal drops it with the label.
    Tweens::text_reveal([label](std::string_view shown) { label->set_text(std::string(shown)); }, kSpeech,
                        kRevealSeconds, true)
        .unscaled()
        .target(label->node())
        .on_complete([] { Time::set_time_scale(1.f); });
  } else {
    // Without a label no reveal would restore the time scale, and the scaled wait below would
    // never end.
    Time::set_time_scale(1.f);
  }
  // Scaled: this wait stands still until the reveal is done.
  co_await wait_seconds(1.f);
  Tweens::play_backwards_by_id(kTalkTween);
  co_await wait_seconds(3.f);
  open_game();
}

void IntroControll::Skip() {
  Time::set_time_scale(1.f);
  open_game();
}

void IntroControll::open_game() {
  if (opening_) return;
  SceneManager* scenes = SceneManager::main();
  // The flag is set only when a load has begun, so after a failed one another press can try again.
  if (scenes && scenes->load_async(kGameScene)) opening_ = true;
}

}  // namespace gt
