#pragma once

#include "platform/ui/selectable.h"

namespace gt {

/// A widget that runs its click listeners when pressed and released over it.
class Button : public Selectable {
 public:
  UiEvent<> on_click;

 protected:
  void clicked() override { on_click.invoke(); }
};

}  // namespace gt
