#include "look/stylecontroller.h"

#include "platform/prefs/preferences.h"

namespace gt {

std::string Stylecontroller::themeuse() const {
  return Preferences::main().get_text(kThemeKey, "");
}

void Stylecontroller::set_themeuse(const std::string& id) {
  Preferences::main().set_text(kThemeKey, id);
}

}  // namespace gt
