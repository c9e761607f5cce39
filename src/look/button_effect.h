#pragma once
// The press feel of a button: it shrinks to 0.9 of its size while pressed, with a click under
// the sound switch, and grows back when released.

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/tween/tween_handle.h"

namespace gt {

class Audio;

class ButtonEffect : public Behaviour {
 public:
  static constexpr float kPressedScale = 0.9f;
  static constexpr float kSeconds = 0.2f;

  /// The button's local scale when it was created: the size it returns to.
  glm::vec3 LocalScale{1.f};
  /// The press cue's holder; only the game scene has one (set by its build).
  Audio* audio = nullptr;

  void OnPointerDown();
  void OnPointerUp();

 protected:
  /// Captures the scale and listens to the press and release of the button on this node.
  void on_create() override;

 private:
  void scale_to(const glm::vec3& end);
  TweenHandle tween_;
};

}  // namespace gt
