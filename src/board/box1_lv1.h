#pragma once
// The tutorial's tap target on a tube of level 1: a tap on it plays the tube's tap rule and
// moves the hint on to tube 2.

#include "platform/core/behaviour.h"

namespace gt {

class TutControll;

class Box1LV1 : public Behaviour {
 public:
  /// The tutorial that made the target (set by its template).
  TutControll* tutorial = nullptr;

  /// Called by the input handler when a tap's ray hits the target.
  void Choise();
};

}  // namespace gt
