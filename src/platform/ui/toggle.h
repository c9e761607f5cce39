#pragma once

#include "platform/ui/selectable.h"

namespace gt {

/// An on/off switch; a click flips it.
class Toggle : public Selectable {
 public:
  bool is_on() const { return on_; }
  /// Sets the state; listeners run only when it changes.
  void set_is_on(bool on);
  /// Sets the state without telling the listeners (showing a stored value).
  void set_is_on_without_notify(bool on) { on_ = on; }

  /// Runs with the new state after every change made by a click or set_is_on().
  UiEvent<bool> on_value_changed;

 protected:
  void clicked() override { set_is_on(!on_); }

 private:
  bool on_ = true;
};

}  // namespace gt
