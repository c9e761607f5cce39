#pragma once
// The one dark overlay that every panel of the game shows under itself. It covers the whole
// screen and takes presses, so nothing under an open panel reacts. Its fade is the authored
// tween "black"; the overlay hides itself when that tween is played back to its start.

#include "platform/core/single_instance.h"

namespace gt {

class BlackPanel : public SingleInstance<BlackPanel> {
 public:
  static constexpr const char* kTweenId = "black";

  /// Shows the overlay and fades it in from clear ("black" from its start). For panels that
  /// open at once; the victory panel shows it and fades it a second later.
  static void Open();
  /// Fades the overlay out ("black" backwards); it hides itself once clear.
  static void Close();
};

}  // namespace gt
