#pragma once
// The information panel of the game screen: the level label.

#include <string>

#include "platform/core/single_instance.h"

namespace gt {

class Label;

class InfomationPanel : public SingleInstance<InfomationPanel> {
 public:
  Label* LevelText = nullptr;

  /// Writes the level label (nothing when the label is not set).
  void set_level_text(const std::string& text);
};

}  // namespace gt
