#pragma once
// In a landscape window the two rows of tubes stand side by side instead of one above the
// other: the board is then one row tall and uses the screen's width, so the balls come out
// larger. In portrait the rows stand where the level build put them.

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace gt {

class LandscapeRows : public Behaviour {
 public:
  /// Wider than tall by this much counts as landscape.
  static constexpr float kLandscape = 1.2f;
  /// Air between the two rows side by side, in world units (a little over a tube's spacing).
  static constexpr float kGap = 0.55f;

  Transform* row1 = nullptr;
  Transform* row2 = nullptr;

 protected:
  void on_frame() override;

 private:
  // Where the level build put the rows, and where this last put them.
  glm::vec3 built_[2]{};
  glm::vec3 placed_[2]{};
  bool side_by_side_ = false;
};

}  // namespace gt
