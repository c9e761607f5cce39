#pragma once
// A steady spin about the local y axis, 100 degrees per second of scaled time (so it halts
// while the time scale is 0). For the coin icon and the victory rays.

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace gt {

class Rotate : public Behaviour {
 public:
  static constexpr float kDegreesPerSecond = 100.f;

  /// The current Euler angles in degrees; y grows without wrapping.
  glm::vec3 angle{0.f};

 protected:
  void on_start() override;
  void on_frame() override;
};

}  // namespace gt
