#pragma once
// "progress will not be saved" on the game screen while the store keeps nothing past the run
// (read-only, in memory, or refusing writes): a player must not find out at the next start.

#include "platform/core/behaviour.h"

namespace gt {

class SaveNotice : public Behaviour {
 public:
  static constexpr const char* kText = "progress will not be saved";
  /// The notice itself, a child of this node (which stays shown to watch the store).
  Node* Notice = nullptr;

 protected:
  void on_frame() override;
};

}  // namespace gt
