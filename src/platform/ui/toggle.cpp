/*
 * Stores the new state before telling the listeners, and ignores a repeated value.
 */
#include "platform/ui/toggle.h"

namespace gt {

void Toggle::set_is_on(bool on) {
  if (on_ == on) return;
  on_ = on;
  on_value_changed.invoke(on);
}

}  // namespace gt
