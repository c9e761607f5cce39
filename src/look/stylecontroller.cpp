#include "look/stylecontroller.h"

#include "look/theme_look.h"
#include "look/watercolor.h"
#include "platform/log/log.h"
#include "platform/prefs/preferences.h"
#include "platform/render/backdrop.h"

namespace gt {

std::string Stylecontroller::themeuse() const {
  return Preferences::main().get_text(kThemeKey, "");
}

void Stylecontroller::set_themeuse(const std::string& id) {
  Preferences::main().set_text(kThemeKey, id);
  if (const ThemeLook* look = resolve(id)) restyle(*look);
}

void Stylecontroller::CheckItem() { items_changed(); }

void Stylecontroller::on_start() {
  // The balls' rubber copies of every theme's ball are made now, not when a theme is chosen.
  std::vector<std::shared_ptr<Mesh>> ball_meshes;
  for (const ThemeLook& look : looks) ball_meshes.push_back(look.ball_mesh());
  preparing(ball_meshes);
  if (const ThemeLook* look = resolve(themeuse())) restyle(*look);
}

const ThemeLook* Stylecontroller::resolve(const std::string& id) const {
  if (looks.empty()) return nullptr;
  for (const ThemeLook& look : looks)
    if (look.theme().id == id) return &look;
  // A stored id of no theme (an old or edited store) draws the default; the store keeps what
  // it holds until the player chooses a theme.
  if (!id.empty()) log_warning("theme in use \"{}\" is no theme of the shop; drawing the default theme", id);
  return &looks.front();
}

void Stylecontroller::restyle(const ThemeLook& look) {
  in_use_ = &look;
  BallColor = look.balls();  // same length for every theme: no allocation
  _Meshuse = look.ball_mesh();
  Columnmeshuse = look.tube_mesh();
  ColumnMaterialuse = look.glass();
  restyled(look);
  if (water) water->set_colors(look.water());
  if (backdrop) {
    backdrop->set_colors(look.theme().backdrop_top, look.theme().backdrop_bottom);
    backdrop->set_glow(look.theme().glow);
  }
}

}  // namespace gt
