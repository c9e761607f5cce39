#include "board/ball.h"

#include "board/column.h"
#include "board/game_controll.h"
#include "look/stylecontroller.h"
#include "platform/render/mesh_renderer.h"

namespace gt {

void Ball::Choise() {
  if (!game->_playing) return;
  if (Column* tube = node().find_in_parents<Column>()) tube->Choiseball();
}

void Ball::ChangeColor() {
  MeshRenderer* renderer = node().find_in_children<MeshRenderer>();
  if (!renderer) return;
  // Colour ids index the list directly; the level loader has refused ids outside it.
  if (ID >= 0 && static_cast<std::size_t>(ID) < style->BallColor.size())
    renderer->set_material(style->BallColor[ID]);
}

}  // namespace gt
