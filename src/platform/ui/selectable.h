#pragma once
// The base of the widgets that take a press: buttons and toggles.

#include "platform/core/behaviour.h"
#include "platform/ui/ui_event.h"

namespace gt {

class Selectable : public Behaviour {
 public:
  /// A widget that is not interactable still covers what lies under it, but takes no press.
  bool interactable() const { return interactable_; }
  void set_interactable(bool on) { interactable_ = on; }

  /// Between a press it took and the matching release.
  bool is_pressed() const { return pressed_; }

  /// The pointer went down on the widget.
  UiEvent<> on_press;
  /// The pointer came up after a press on the widget (wherever it is by then).
  UiEvent<> on_release;

  /// Runs a whole press and release over the widget, as a tap on it would (headless driver,
  /// tests). False, doing nothing, when the widget is hidden, disabled or not interactable.
  bool click();

  // Used by the pointer router.
  void pointer_down();
  /// `over` says whether the release happened over this widget; it clicks only then and
  /// only if it is still interactable.
  void pointer_up(bool over);

 protected:
  /// A completed click.
  virtual void clicked() = 0;

 private:
  bool interactable_ = true;
  bool pressed_ = false;
};

}  // namespace gt
