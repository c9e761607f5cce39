#pragma once
// Chooses whether the canvas scales by width or by height from the screen's shape, and hides
// the dark overlay at the start. Refits when the screen size changes.

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace gt {

class UIscaler : public Behaviour {
 public:
  Node* BlackPanel = nullptr;

  /// 0 (match width) for screens narrower than 9:16, otherwise 1 (match height).
  static float match_for(glm::ivec2 size);

 protected:
  void on_start() override;
  void on_frame() override;

 private:
  glm::ivec2 fitted_{0, 0};
};

}  // namespace gt
