#pragma once
// Starts the analytics service when its scene starts.

#include "platform/core/behaviour.h"

namespace gt {

class FBCrash : public Behaviour {
 protected:
  void on_start() override;
};

}  // namespace gt
