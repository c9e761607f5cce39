#include "platform/ui/selectable.h"

namespace gt {

bool Selectable::click() {
  if (!is_active() || !interactable_) return false;
  pointer_down();
  pointer_up(true);
  return true;
}

void Selectable::pointer_down() {
  pressed_ = true;
  on_press.invoke();
}

void Selectable::pointer_up(bool over) {
  if (!pressed_) return;
  pressed_ = false;
  on_release.invoke();
  // A release hook may have hidden or locked the widget: then there is no click.
  if (over && interactable_ && is_active()) clicked();
}

}  // namespace gt
