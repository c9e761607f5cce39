#include "panels/infomation_panel.h"

#include "platform/ui/label.h"

namespace gt {

void InfomationPanel::set_level_text(const std::string& text) {
  if (LevelText) LevelText->set_text(text);
}

}  // namespace gt
