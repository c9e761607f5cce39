#pragma once
// Turns each new press into a tap on the ball or tube under it.

#include "platform/core/single_instance.h"

namespace gt {

class PlayerController : public SingleInstance<PlayerController> {
 public:
  static constexpr float kRayLength = 100.f;

 protected:
  void on_frame() override;
};

}  // namespace gt
