#include "look/stylecontroller.h"

#include "board/ball.h"
#include "board/object_pooler.h"
#include "economy/item_shop_controll.h"
#include "panels/infomation_panel.h"
#include "look/rubber_effect.h"
#include "look/theme_look.h"
#include "look/watercolor.h"
#include "platform/core/node.h"
#include "platform/core/scene.h"
#include "platform/log/log.h"
#include "platform/prefs/preferences.h"
#include "platform/render/backdrop.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/label.h"

namespace gt {

std::string Stylecontroller::themeuse() const {
  return Preferences::main().get_text(kThemeKey, "");
}

void Stylecontroller::set_themeuse(const std::string& id) {
  Preferences::main().set_text(kThemeKey, id);
  if (const ThemeLook* look = resolve(id)) restyle(*look);
}

void Stylecontroller::CheckItem() {
  // Items under a hidden page wait for their own redraw when they are shown.
  scene().each<ItemShopControll>([](ItemShopControll& item) {
    if (item.node().active_in_hierarchy()) item.CheckItem();
  });
}

void Stylecontroller::on_start() {
  // The balls' rubber copies of every theme's ball are made now, not when a theme is chosen.
  std::vector<std::shared_ptr<Mesh>> ball_meshes;
  for (const ThemeLook& look : looks) ball_meshes.push_back(look.ball_mesh());
  if (ObjectPooler* pool = ObjectPooler::Instance)
    for (Node* copy : pool->pooled("ball"))
      if (auto* rubber = copy->get<RubberEffect>()) rubber->prepare_meshes(ball_meshes);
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
  if (ObjectPooler* pool = ObjectPooler::Instance) {
    // Every copy, in play or parked, so a ball taken later already wears the theme.
    for (Node* copy : pool->pooled("ball")) {
      if (auto* r = copy->get<MeshRenderer>()) r->set_mesh(_Meshuse);
      if (auto* ball = copy->get<Ball>()) ball->ChangeColor();
    }
    for (Node* copy : pool->pooled("column"))
      if (auto* r = copy->get<MeshRenderer>()) {
        r->set_mesh(Columnmeshuse);
        r->set_material(ColumnMaterialuse);
      }
  }
  if (Watercolor* water = Watercolor::instance) water->set_colors(look.water());
  if (InfomationPanel* info = InfomationPanel::instance; info && info->LevelText)
    info->LevelText->set_color(glm::vec4(look.theme().ink, 1.f));
  if (backdrop) {
    backdrop->set_colors(look.theme().backdrop_top, look.theme().backdrop_bottom);
    backdrop->set_glow(look.theme().glow);
  }
}

}  // namespace gt
