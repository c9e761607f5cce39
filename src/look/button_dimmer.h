#pragma once
// Shows whether a button takes presses: a locked button (a used aid) is drawn greyed and faded,
// and comes back in its own colours when it is unlocked. Optionally it also keeps the lock in
// step with a condition of the game.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace gt {

class Button;
class Graphic;

class ButtonDimmer : public Behaviour {
 public:
  /// The button watched (the node's own when not set).
  Button* button = nullptr;
  /// When set, the button is interactable exactly while this is true.
  std::function<bool()> usable;

 protected:
  void on_start() override;
  void on_frame() override;

 private:
  void apply(bool lit);

  std::vector<Graphic*> graphics_;
  std::vector<glm::vec4> colours_;  // as authored
  bool lit_ = true;
};

}  // namespace gt
